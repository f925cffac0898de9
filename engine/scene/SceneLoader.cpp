/*
 * Builds detached object trees from scene JSON in two phases. Builder first creates the objects
 * and components and queues their field values as PendingRead entries; it then runs the queue,
 * acting as the FieldReader itself, so a link can reach an object written later in the file. Both
 * phases share the scopes, which record the file a value came from and what its paths are relative
 * to. prepareScene and prepareSceneText lead into prepareSceneDocument, which empties the trees if
 * an error was found; attachScene then hands the roots to a world.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/World.h"
#include "engine/scene/JsonFile.h"

#include <deque>
#include <filesystem>
#include <unordered_map>

namespace st {

SceneLoadInputs SceneLoadInputs::from(World& world, std::shared_ptr<const TemplateLibrary> templates) {
    return SceneLoadInputs{world.types(), world.layers(), std::move(templates)};
}

// The pointer is borrowed; the templates map holds the owning reference.
GameObject* PreparedScene::templateRoot(const std::string& templateName) const {
    auto it = templates.find(templateName);
    return it == templates.end() ? nullptr : it->second.get();
}

// Several roots may share a name: for "Canvas/Panel", a root Canvas without a Panel is passed over
// and the next Canvas is tried. Builder::resolvePath differs, as it knows just the first root of
// each name. A leading slash makes no difference.
GameObject* PreparedScene::find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

namespace {

// Where a piece of JSON was written: its file, and what its object paths are relative to
// (a template's content resolves paths below the object it was placed on; scene content from
// the scene's roots).
struct Scope {
    std::string file;
    // Null for scene content, which makes resolvePath start from the scene's roots instead.
    GameObject* root = nullptr;
    std::string templateName;      // the template whose content this is; empty for a scene
    // resolveObject climbs this chain to find the copy of a template that a link was written
    // inside.
    const Scope* outer = nullptr;  // where the instance was placed
};

// Where an object description sits, for the keys it may use.
enum class Placement { SceneRoot, SceneChild, Template };

// A field value read once every object exists.
struct PendingRead {
    Component* component;
    const FieldInfo* field;
    // Points into the scene document or a template's definition, so both must stay alive and
    // unmoved until phase 2 has run.
    const Json* value;
    std::string jsonPath;
    const Scope* scope;
};

// Must stay in step with applyProperty: applyObject ignores its result, so a key listed here but
// not handled there would be dropped without a message.
bool isObjectProperty(std::string_view key) {
    return key == "name" || key == "tag" || key == "layer" || key == "active" || key == "trace" || key == "transform";
}

// A key missing from this list is reported as an error and so refuses the scene; a new object key
// has to be added here as well as handled in applyObject.
bool isObjectKey(std::string_view key) {
    return isObjectProperty(key) || key == "persistent" || key == "components" || key == "children" ||
           key == "instance" || key == "overrides";
}

// Serves one document: prepareSceneDocument makes a new one for each load. It holds references to
// the inputs, the output and the progress callback, so all three must outlive it.
class Builder final : public FieldReader {
public:
    Builder(const SceneLoadInputs& in, PreparedScene& out, const LoadProgress& progress)
        : in_(in), out_(out), diag_(out.diagnostics), progress_(progress) {}

    void build(const Json& doc, const std::string& file);

    // ---- FieldReader (phase 2: the field being read is current_)
    GameObject* resolveObject(const Json& ref) override;
    void error(const std::string& message) override { reportRead(Diagnostic::Severity::Error, message); }
    void warning(const std::string& message) override { reportRead(Diagnostic::Severity::Warning, message); }
    void pushPath(const std::string& part) override { pathStack_.push_back(part); }
    void popPath() override {
        if (!pathStack_.empty()) pathStack_.pop_back();
    }
    bool knowsLayer(std::string_view name) override { return in_.layers.layer(name) >= 0; }

private:
    // Records an error, which refuses the scene in the end, but does not stop the build, so one
    // load can report many problems. A null object leaves the object path empty, for findings
    // about the file itself.
    void fail(const Scope& s, const std::string& path, const GameObject* o, const std::string& message) {
        diag_.error(s.file, path, o ? o->path() : std::string(), message);
    }
    void reportRead(Diagnostic::Severity severity, const std::string& message);
    std::string currentPath() const;

    // Scopes are added and not removed while the builder lives, since phase 2 reads them long
    // after the phase 1 calls that made them have returned.
    const Scope& newScope(std::string file, GameObject* root, std::string templateName = {},
                          const Scope* outer = nullptr) {
        scopes_.push_back(Scope{std::move(file), root, std::move(templateName), outer});
        return scopes_.back();
    }
    const TemplateSource* findTemplate(const std::string& name) const;
    GameObject* templateRoot(const std::string& name);
    GameObject* resolvePath(const Scope& s, std::string_view path) const;

    void applyObject(GameObject& o, const Json& j, const std::string& path, const Scope& s, Placement where,
                     bool keepName);
    bool applyProperty(GameObject& o, const std::string& key, const Json& v, const std::string& path, const Scope& s);
    void applyTransform(GameObject& o, const Json& v, const std::string& path, const Scope& s);
    bool readVec3(const Json& v, Vec3& out, const std::string& path, const Scope& s, const GameObject& o);
    void applyInstance(GameObject& o, const Json& j, const std::string& path, const Scope& s, bool keepName);
    void applyOverrides(GameObject& instance, const Json& overrides, const std::string& path, const Scope& s);
    void addComponents(GameObject& o, const Json& v, const std::string& path, const Scope& s);
    void addComponent(GameObject& o, const TypeInfo& type, const Json& fields, const std::string& path,
                      const Scope& s);
    void queueFields(Component& c, const TypeInfo& type, const Json& fields, const std::string& path,
                     const Scope& s);
    void objectBuilt();

    const SceneLoadInputs& in_;
    PreparedScene& out_;
    Diagnostics& diag_;
    const LoadProgress& progress_;

    std::map<std::string, TemplateSource> sceneTemplates_;
    std::deque<Scope> scopes_;  // deque: reads keep pointers to scopes
    std::vector<PendingRead> reads_;
    std::vector<std::string> instancing_;  // templates being placed, outermost first
    // The keys are views, not copies, so a root must not be renamed once build has filled the map.
    std::unordered_map<std::string_view, GameObject*> rootsByName_;

    // Set while phase 2 reads a field and null otherwise; resolveObject and currentPath need it
    // set.
    const PendingRead* current_ = nullptr;
    // Where the reader stands inside the current field's value, outermost part first; emptied
    // before each read.
    std::vector<std::string> pathStack_;

    // Kept at 1 or more, because objectBuilt divides by it.
    size_t objectsTotal_ = 1;
    size_t objectsBuilt_ = 0;
};

// How many objects the object sits below.
int depthOf(const GameObject& o) {
    int depth = 0;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Walks nested "children" lists with its own stack instead of recursion. Two entries, the first
// with two children, give 4. Entries that are not objects count too, since the build also visits
// them; the contents of templates do not, which matches the calls to objectBuilt.
size_t countObjects(const Json& list) {
    size_t n = 0;
    std::vector<const Json*> lists{&list};
    while (!lists.empty()) {
        const Json& l = *lists.back();
        lists.pop_back();
        if (!l.is_array()) continue;
        for (const Json& o : l) {
            ++n;
            if (o.is_object())
                if (auto c = o.find("children"); c != o.end()) lists.push_back(&*c);
        }
    }
    return n;
}

void Builder::build(const Json& doc, const std::string& file) {
    // Made before any check, because fail needs a scope and reportRead falls back on the first one
    // when no field is being read.
    const Scope& scene = newScope(file, nullptr);
    if (!doc.is_object()) {
        fail(scene, "", nullptr, "a scene file must hold an object with an \"objects\" array");
        return;
    }
    // "name" is just let through here; prepareSceneDocument is what reads it.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "templates" && it.key() != "name")
            fail(scene, jsonPathJoin("", it.key()), nullptr, "unknown key '" + it.key() + "' in a scene file");
    collectTemplates(doc, file, sceneTemplates_, diag_, nullptr);
    // A scene may not redefine a shared template. The finding sits at the scene's definition and
    // says where the shared one is.
    if (in_.templates)
        for (const auto& [name, src] : sceneTemplates_)
            if (const TemplateSource* shared = in_.templates->find(name))
                fail(scene, src.jsonPath, nullptr,
                     "duplicate template '" + name + "': already defined in " + shared->file + " " + shared->jsonPath);

    // Phase 1: every object, with its components; field values wait for phase 2.
    auto objects = doc.find("objects");
    // A file without "objects" is accepted and gives a scene with no roots.
    if (objects != doc.end() && !objects->is_array()) {
        fail(scene, "/objects", nullptr, "\"objects\" must be an array");
    } else if (objects != doc.end()) {
        objectsTotal_ = std::max<size_t>(1, countObjects(*objects));
        for (size_t i = 0; i < objects->size(); ++i) {
            auto root = GameObject::create();
            // Stored before it is filled, so the tree has an owner while raw pointers to its
            // objects and components are being collected.
            out_.roots.push_back(root);
            applyObject(*root, (*objects)[i], jsonPathJoin("/objects", i), scene, Placement::SceneRoot, false);
            objectBuilt();
        }
    }
    // Done after the roots have their final names. emplace keeps the first of several roots with
    // one name, so links go to the one written earliest.
    for (const auto& r : out_.roots) rootsByName_.emplace(r->name(), r.get());
    // The scene's own templates are built even when nothing links them, so their errors show.
    for (const auto& [name, _] : sceneTemplates_) templateRoot(name);

    // Phase 2: field values, links among them. Reads may add reads (a template linked for the
    // first time is built then), so the list is walked by index.
    for (size_t i = 0; i < reads_.size(); ++i) {
        // Moved out of the vector because a read may append to reads_ and reallocate it, which
        // would leave a reference into it dangling. current_ points at this local for the same
        // reason.
        PendingRead r = std::move(reads_[i]);
        current_ = &r;
        pathStack_.clear();
        // A reader that throws costs one error on its own field; the remaining reads still run.
        try {
            r.field->read(*r.component, *r.value, *this);
        } catch (const std::exception& e) {
            error(e.what());
        }
        // Covers 0.7 to 1.0, once per 256 reads: at i = 255 of 512 the value is about 0.85. The
        // list can grow during the walk, so the value may also step back.
        if (progress_ && (i & 255) == 255) progress_(0.7f + 0.3f * static_cast<float>(i) / static_cast<float>(reads_.size()));
    }
    current_ = nullptr;
    reads_.clear();
}

// Covers 0.2 to 0.7, once per 64 objects; the part below 0.2 belongs to reading and parsing. With
// 64 of 128 objects built it reports 0.45.
void Builder::objectBuilt() {
    ++objectsBuilt_;
    if (progress_ && (objectsBuilt_ & 63) == 0)
        progress_(0.2f + 0.5f * std::min(1.0f, static_cast<float>(objectsBuilt_) / static_cast<float>(objectsTotal_)));
}

// ---------------------------------------------------------------- objects

void Builder::applyObject(GameObject& o, const Json& j, const std::string& path, const Scope& s, Placement where,
                          bool keepName) {
    if (!j.is_object()) {
        fail(s, path, &o, "an object description must be a JSON object, got " + std::string(j.type_name()));
        return;
    }
    // The name first, so that every later message names the object.
    if (!keepName)
        if (auto n = j.find("name"); n != j.end()) applyProperty(o, "name", *n, jsonPathJoin(path, "name"), s);
    // An unknown key does not end the work on this object, so its other problems show in the same
    // load.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!isObjectKey(it.key())) fail(s, jsonPathJoin(path, it.key()), &o, "unknown key '" + it.key() + "' on an object");

    // The template goes on first, so the object's own properties below replace the template's:
    // with layer 8 in the template and 9 beside "instance", the object ends on 9. The name is
    // already set by now, so keepName tells the template to leave it alone when this level or an
    // outer one has given it.
    if (j.contains("instance")) {
        applyInstance(o, j, path, s, keepName || j.contains("name"));
    } else if (j.contains("overrides")) {
        fail(s, jsonPathJoin(path, "overrides"), &o, "\"overrides\" belongs to a template instance (\"instance\")");
    }
    // "name" is left out because it was applied above, or because keepName says the present one
    // must stay.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && isObjectProperty(it.key()))
            applyProperty(o, it.key(), it.value(), jsonPathJoin(path, it.key()), s);

    // A template's definition is read with Placement::Template even when placed on a scene root,
    // so the mark has to stand in the scene's own entry.
    if (auto p = j.find("persistent"); p != j.end()) {
        const std::string pp = jsonPathJoin(path, "persistent");
        if (!p->is_boolean())
            fail(s, pp, &o, "\"persistent\" must be true or false");
        else if (where != Placement::SceneRoot)
            fail(s, pp, &o, "\"persistent\" is for objects at the root of a scene");
        else if (p->get<bool>())
            out_.persistent.push_back(&o);
    }
    // Each entry makes a new component and is not matched against those a template brought;
    // changing one of those takes "overrides".
    if (auto c = j.find("components"); c != j.end()) addComponents(o, *c, jsonPathJoin(path, "components"), s);
    if (auto ch = j.find("children"); ch != j.end()) {
        const std::string cp = jsonPathJoin(path, "children");
        if (!ch->is_array()) {
            // The children would sit one level below this object, so an object already at
            // kMaxObjectDepth may have none. An empty array is let through at any depth.
            fail(s, cp, &o, "\"children\" must be an array of objects");
        } else if (!ch->empty() && depthOf(o) + 1 > kMaxObjectDepth) {
            // One file's JSON nesting bound keeps its own trees shallow; templates placed inside
            // templates add up, so the tree itself is bounded too (and every walk over it).
            fail(s, cp, &o, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        } else {
            // Template content stays marked as such all the way down, so "persistent" is refused
            // in it and its objects do not count towards progress.
            const Placement childWhere = where == Placement::Template ? Placement::Template : Placement::SceneChild;
            for (size_t i = 0; i < ch->size(); ++i) {
                // The child hangs in the tree before it is filled, which depthOf and the object
                // paths in messages rely on. The name is a placeholder that stays if the entry
                // gives none.
                GameObject& child = o.createChild("GameObject");
                applyObject(child, (*ch)[i], jsonPathJoin(cp, i), s, childWhere, false);
                if (where != Placement::Template) objectBuilt();
            }
        }
    }
}

// The result says whether the key is an object property, not whether the value was good: a bad
// value is reported and still gives true. applyOverrides relies on this to take just the other
// keys as component types.
bool Builder::applyProperty(GameObject& o, const std::string& key, const Json& v, const std::string& path,
                            const Scope& s) {
    if (key == "name") {
        if (v.is_string())
            o.setName(v.get<std::string>());
        else
            fail(s, path, &o, "\"name\" must be a string");
    } else if (key == "tag") {
        if (v.is_string())
            o.setTag(v.get<std::string>());
        else
            fail(s, path, &o, "\"tag\" must be a string");
    } else if (key == "layer") {
        // Compared as long long before narrowing, so a number such as 4294967296 is refused and
        // not taken for layer 0.
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < LayerTable::kCount) {
            o.setLayer(v.get<int>());
        } else if (v.is_string()) {
            const int layer = in_.layers.layer(v.get<std::string>());
            if (layer < 0)
                fail(s, path, &o, "unknown layer name '" + v.get<std::string>() + "'");
            else
                o.setLayer(layer);
        } else {
            fail(s, path, &o, "\"layer\" must be a layer number 0..31 or a layer name, got " + v.dump());
        }
    } else if (key == "active") {
        if (v.is_boolean())
            o.setActive(v.get<bool>());
        else
            fail(s, path, &o, "\"active\" must be true or false");
    } else if (key == "trace") {
        if (v.is_boolean())
            o.traceActivation = v.get<bool>();
        else
            fail(s, path, &o, "\"trace\" must be true or false");
    } else if (key == "transform") {
        applyTransform(o, v, path, s);
    } else {
        return false;
    }
    return true;
}

// On failure out may already hold the leading numbers, so callers use it only when the result is
// true.
bool Builder::readVec3(const Json& v, Vec3& out, const std::string& path, const Scope& s, const GameObject& o) {
    if (v.is_array() && v.size() == 3 && jsonFloat(v[0], out.x) && jsonFloat(v[1], out.y) && jsonFloat(v[2], out.z))
        return true;
    fail(s, path, &o, "expected [x, y, z], got " + v.dump());
    return false;
}

void Builder::applyTransform(GameObject& o, const Json& v, const std::string& path, const Scope& s) {
    if (!v.is_object()) {
        fail(s, path, &o, "\"transform\" must be an object with position, rotation and scale");
        return;
    }
    Transform& t = o.transform();
    // Just the keys present are set, so an instance that gives a position keeps its template's
    // rotation and scale.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string p = jsonPathJoin(path, it.key());
        Vec3 x;
        if (it.key() == "position") {
            if (readVec3(it.value(), x, p, s, o)) t.setLocalPosition(x);
        } else if (it.key() == "rotation") {
            if (readVec3(it.value(), x, p, s, o)) t.setLocalEulerAngles(x);
        } else if (it.key() == "scale") {
            if (readVec3(it.value(), x, p, s, o)) t.setLocalScale(x);
        } else {
            fail(s, p, &o, "unknown key '" + it.key() + "' in a transform (position, rotation, scale)");
        }
    }
}

// ---------------------------------------------------------------- templates

const TemplateSource* Builder::findTemplate(const std::string& name) const {
    // The scene's own templates come before the shared ones. In an accepted scene the names do not
    // overlap, since build reports a clash as an error.
    if (auto it = sceneTemplates_.find(name); it != sceneTemplates_.end()) return &it->second;
    return in_.templates ? in_.templates->find(name) : nullptr;
}

// Builds the template's content straight onto o by running applyObject over the definition, so
// nothing is copied from a finished tree. An unknown or cyclic template returns early, which also
// skips the overrides and the follow-on errors they would cause.
void Builder::applyInstance(GameObject& o, const Json& j, const std::string& path, const Scope& s, bool keepName) {
    const std::string ip = jsonPathJoin(path, "instance");
    const Json& ref = j["instance"];
    if (!ref.is_string()) {
        fail(s, ip, &o, "\"instance\" must name a template");
        return;
    }
    const std::string name = ref.get<std::string>();
    const TemplateSource* src = findTemplate(name);
    if (!src) {
        fail(s, ip, &o, "unknown template '" + name + "'");
        return;
    }
    // instancing_ lists the templates being placed right now. If A places B and B places A, it
    // holds A, B when A comes up again, and the message reads "A -> B -> A". Without this check a
    // template naming itself at its own root would recurse without end.
    if (std::find(instancing_.begin(), instancing_.end(), name) != instancing_.end()) {
        std::string chain;
        for (const auto& t : instancing_) chain += t + " -> ";
        fail(s, ip, &o, "cyclic template instancing: " + chain + name);
        return;
    }
    instancing_.push_back(name);
    const Scope& inside = newScope(src->file, &o, name, &s);
    // The definition's own file and path go along, so messages about the content point into the
    // template and not at the place that uses it.
    applyObject(o, *src->definition, src->jsonPath, inside, Placement::Template, keepName);
    instancing_.pop_back();
    // Runs once the template's objects and children exist, so paths can reach them; children
    // written beside "instance" come later and are not there yet. The fields are queued behind the
    // template's, so phase 2 reads the override last and its value stands. Passing s makes links
    // in an override resolve where the override is written, not inside the template.
    if (auto ov = j.find("overrides"); ov != j.end()) applyOverrides(o, *ov, jsonPathJoin(path, "overrides"), s);
}

void Builder::applyOverrides(GameObject& instance, const Json& overrides, const std::string& path, const Scope& s) {
    if (!overrides.is_object()) {
        fail(s, path, &instance, "\"overrides\" must map object paths to changes");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string tp = jsonPathJoin(path, it.key());
        GameObject* target = &instance;
        // An empty path or "." means the instance's root. Properties set on it here are applied
        // before those written beside "instance", so the latter win.
        if (!it.key().empty() && it.key() != ".") {
            Transform* t = instance.transform().find(it.key());
            if (!t) {
                fail(s, tp, &instance, "override target '" + it.key() + "' is not in the instance");
                continue;
            }
            target = &t->gameObject();
        }
        const Json& body = it.value();
        if (!body.is_object()) {
            fail(s, tp, target, "an override must be an object of properties and component types");
            continue;
        }
        for (auto b = body.begin(); b != body.end(); ++b) {
            const std::string bp = jsonPathJoin(tp, b.key());
            // Object properties are tried first; a key that is not one is taken for a component
            // type.
            if (applyProperty(*target, b.key(), b.value(), bp, s)) continue;
            const TypeInfo* type = in_.types.find(b.key());
            if (!type) {
                fail(s, bp, target, "unknown component type '" + b.key() + "'");
                continue;
            }
            // An array overrides the object's components of that type in order.
            std::vector<Component*> ofType;
            // Types are compared by address: the entry found in in_.types must be the same
            // TypeInfo object that typeInfo() returns.
            for (const auto& c : target->components())
                if (&c->typeInfo() == type) ofType.push_back(c.get());
            // Matching is by position: two elements on an object with three BoxColliders change
            // the first two and leave the third, and an element {} leaves its component as it is.
            // Without an array the first component of the type is changed.
            const bool several = b.value().is_array();
            const size_t wanted = several ? b.value().size() : 1;
            // Tested before anything is queued, so an array with too many elements changes none of
            // the components.
            if (ofType.size() < wanted) {
                fail(s, bp, target, "the object has " + std::to_string(ofType.size()) + " " + b.key() +
                                        " component(s), the override changes " + std::to_string(wanted));
                continue;
            }
            if (!several) {
                queueFields(*ofType[0], *type, b.value(), bp, s);
            } else {
                for (size_t i = 0; i < wanted; ++i) queueFields(*ofType[i], *type, b.value()[i], jsonPathJoin(bp, i), s);
            }
        }
    }
}

// Builds the detached root on the first request and returns the same one afterwards, so links to a
// template within a scene share it. An unknown name gives nullptr without a finding; resolveObject
// adds the message.
GameObject* Builder::templateRoot(const std::string& name) {
    if (auto it = out_.templates.find(name); it != out_.templates.end()) return it->second.get();
    const TemplateSource* src = findTemplate(name);
    if (!src) return nullptr;
    auto root = GameObject::create(name);
    out_.templates[name] = root;  // before its content, so links inside it to itself resolve
    // This root is not placed anywhere, so its scope has no outer one and the climb in
    // resolveObject ends here.
    const Scope& inside = newScope(src->file, root.get(), name);
    std::vector<std::string> outer = std::move(instancing_);
    // The chain starts with the template itself, so a template A that places A is caught at once,
    // as "A -> A".
    instancing_ = {name};
    applyObject(*root, *src->definition, src->jsonPath, inside, Placement::Template, false);
    instancing_ = std::move(outer);
    return root.get();
}

// ---------------------------------------------------------------- components

void Builder::addComponents(GameObject& o, const Json& v, const std::string& path, const Scope& s) {
    if (!v.is_object()) {
        fail(s, path, &o, "\"components\" must map component types to their fields");
        return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string cp = jsonPathJoin(path, it.key());
        const TypeInfo* type = in_.types.find(it.key());
        if (!type) {
            fail(s, cp, &o, "unknown component type '" + it.key() + "'");
            continue;
        }
        // Tested here because addComponent calls create without looking.
        if (!type->create) {
            fail(s, cp, &o, "component type '" + it.key() + "' cannot be made on its own");
            continue;
        }
        // An array gives several components of one type.
        if (it.value().is_array()) {
            for (size_t i = 0; i < it.value().size(); ++i) addComponent(o, *type, it.value()[i], jsonPathJoin(cp, i), s);
        } else {
            addComponent(o, *type, it.value(), cp, s);
        }
    }
}

void Builder::addComponent(GameObject& o, const TypeInfo& type, const Json& fields, const std::string& path,
                           const Scope& s) {
    // queueFields makes the same check for overrides; testing before create keeps a bad entry from
    // leaving a component on the object.
    if (!fields.is_object()) {
        fail(s, path, &o, "the fields of a " + type.name + " must be a JSON object");
        return;
    }
    std::shared_ptr<Component> c = type.create();
    // Attached before its fields are queued, because the messages ask the component for its
    // object. The queue holds a raw pointer, so the object must keep the component alive until
    // phase 2.
    o.addComponentShared(c);
    queueFields(*c, type, fields, path, s);
}

// Checks the field names now and leaves the values for phase 2. It runs for a new component and
// again for overrides on it; entries are read in the order they were queued, so the last value for
// a field stands.
void Builder::queueFields(Component& c, const TypeInfo& type, const Json& fields, const std::string& path,
                          const Scope& s) {
    if (!fields.is_object()) {
        fail(s, path, &c.gameObject(), "the fields of a " + type.name + " must be a JSON object");
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string fp = jsonPathJoin(path, it.key());
        // Set at once instead of queued, and tested before the type's own fields, so a field
        // called "enabled" could not be reached from scene data.
        if (it.key() == "enabled") {
            if (it.value().is_boolean())
                c.setEnabled(it.value().get<bool>());
            else
                fail(s, fp, &c.gameObject(), "\"enabled\" must be true or false");
            continue;
        }
        const FieldInfo* f = type.field(it.key());
        if (!f) {
            std::string known;
            for (const auto& fi : type.fields) known += (known.empty() ? "" : ", ") + fi.name;
            fail(s, fp, &c.gameObject(),
                 "unknown field '" + it.key() + "' in " + type.name + " (fields: " + (known.empty() ? "none" : known) + ")");
            continue;
        }
        // Just a warning, so the scene still loads and the component keeps the value it has.
        if (f->state) {
            diag_.warning(s.file, fp, c.gameObject().path(),
                          type.name + "." + it.key() +
                              " is the component's own state, not a tuning: the scene's value is left out");
            continue;
        }
        reads_.push_back(PendingRead{&c, f, &it.value(), fp, &s});
    }
}

// ---------------------------------------------------------------- links and field messages

GameObject* Builder::resolvePath(const Scope& s, std::string_view path) const {
    // Inside a template, paths start at the object it was placed on or, for a linked template, at
    // its detached root, not at the scene's roots.
    if (s.root) {
        if (path.empty() || path == ".") return s.root;
        Transform* t = s.root->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // In a scene the first part names a root: "/Canvas/Panel" loses its slash, Canvas is looked up
    // in rootsByName_ and "Panel" is sought below it.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    auto it = rootsByName_.find(path.substr(0, slash));
    if (it == rootsByName_.end()) return nullptr;
    if (slash == std::string_view::npos) return it->second;
    Transform* t = it->second->transform().find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

// Turns a link's JSON into an object for the field being read. A path that leads nowhere is a
// warning and gives nullptr, so the scene still loads; an unknown template or a malformed link is
// an error and refuses it.
GameObject* Builder::resolveObject(const Json& ref) {
    if (ref.is_string()) {
        const std::string path = ref.get<std::string>();
        GameObject* o = resolvePath(*current_->scope, path);
        if (!o)
            warning("no object at '" + path + "'" + (current_->scope->root ? " in the template" : "") +
                    "; the link stays empty");
        return o;
    }
    if (ref.is_object()) {
        // The climb covers nesting: if Hero places Gun, a link to Hero written in Gun gives that
        // Hero copy, while the same link in scene content gives the detached root. Any further key
        // beside "template" makes this form not apply.
        if (auto t = ref.find("template"); t != ref.end() && ref.size() == 1) {
            if (!t->is_string()) {
                error("\"template\" must name a template");
                return nullptr;
            }
            // Inside a copy of that template, the template is the copy (as spawning remaps it).
            for (const Scope* s = current_->scope; s; s = s->outer)
                if (s->templateName == t->get<std::string>()) return s->root;
            GameObject* root = templateRoot(t->get<std::string>());
            if (!root) error("unknown template '" + t->get<std::string>() + "'");
            return root;
        }
        // Takes the object part and does not look at the "component" key. The value may itself be
        // a template link, hence the recursion.
        if (auto o = ref.find("object"); o != ref.end()) return resolveObject(*o);
    }
    error("a link is a path \"A/B\", {\"template\": \"Name\"}, {\"object\": path, \"component\": \"Type\"} or null; got " +
          ref.dump());
    return nullptr;
}

// Extends the field's path by the parts its reader has pushed: a path ending in /points with "[3]"
// and "x" pushed ends in /points/3/x.
std::string Builder::currentPath() const {
    std::string p = current_->jsonPath;
    for (const auto& part : pathStack_) {
        // Array elements come as "[3]"; JSON paths write them "/3".
        if (part.size() > 2 && part.front() == '[' && part.back() == ']') {
            p += '/';
            p.append(part, 1, part.size() - 2);
        } else {
            p = jsonPathJoin(p, part);
        }
    }
    return p;
}

// Puts the type and field in front, as in "BoxCollider.size: ...", and files the finding under the
// scope's file, which for a template's content is the file that defines it.
void Builder::reportRead(Diagnostic::Severity severity, const std::string& message) {
    if (!current_) {
        diag_.add(Diagnostic{severity, scopes_.front().file, "", "", message});
        return;
    }
    const Component& c = *current_->component;
    diag_.add(Diagnostic{severity, current_->scope->file, currentPath(), c.gameObject().path(),
                         c.typeInfo().name + "." + current_->field->name + ": " + message});
}

std::string stemOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }

}  // namespace

namespace {
// The result when no document could be had: a scene with a name and findings but no trees. diag
// must hold an error, or ok() would be true for it. Callers thus get a scene object to inspect
// instead of a null pointer.
std::shared_ptr<PreparedScene> refused(const std::string& file, std::string name, Diagnostics diag) {
    auto scene = std::make_shared<PreparedScene>();
    scene->file = file;
    scene->name = name.empty() ? stemOf(file) : std::move(name);
    scene->diagnostics = std::move(diag);
    return scene;
}
}  // namespace

std::shared_ptr<PreparedScene> prepareSceneDocument(const Json& doc, const std::string& file,
                                                    const SceneLoadInputs& inputs, std::string name,
                                                    const LoadProgress& progress) {
    auto scene = std::make_shared<PreparedScene>();
    scene->file = file;
    scene->name = std::move(name);
    // The caller's name comes first, then the document's "name", then the file's stem:
    // "scenes/Level1.json" gives "Level1".
    if (scene->name.empty() && doc.is_object() && doc.contains("name") && doc["name"].is_string())
        scene->name = doc["name"].get<std::string>();
    if (scene->name.empty()) scene->name = stemOf(file);
    try {
        // The builder lives inside the try, so its raw pointers to objects and components are gone
        // before the trees may be cleared below.
        Builder builder(inputs, *scene, progress);
        builder.build(doc, file);
    } catch (const std::exception& e) {
        // A component's constructor or a field's reader threw; the scene is refused, not the game.
        scene->diagnostics.error(file, "", "", std::string("loading stopped: ") + e.what());
    }
    // persistent holds raw pointers to roots, so it has to be emptied together with them.
    if (!scene->ok()) {
        scene->roots.clear();
        scene->persistent.clear();
        scene->templates.clear();
    }
    // Also reported for a scene refused just above: it marks the end of the work, not success.
    if (progress) progress(1.0f);
    return scene;
}

std::shared_ptr<PreparedScene> prepareSceneText(std::string_view text, const std::string& file,
                                                const SceneLoadInputs& inputs, std::string name,
                                                const LoadProgress& progress) {
    Diagnostics diag;
    std::optional<Json> doc = parseJson(text, file, diag);
    if (!doc) return refused(file, std::move(name), std::move(diag));
    if (progress) progress(0.2f);
    auto scene = prepareSceneDocument(*doc, file, inputs, std::move(name), progress);
    // parseJson adds errors only when it returns nothing, so diag holds at most repeated-key
    // warnings here. Appending them after the trees were checked cannot turn an accepted scene
    // into a refused one.
    scene->diagnostics.append(diag);
    return scene;
}

std::shared_ptr<PreparedScene> prepareScene(const std::string& file, const SceneLoadInputs& inputs, std::string name,
                                            const LoadProgress& progress, SceneFileCache* cache) {
    if (cache) {
        Diagnostics diag;
        // The shared pointer keeps the document alive for the builder's borrowed pointers even if
        // another thread clears or replaces the cache entry meanwhile.
        std::shared_ptr<const Json> doc = cache->get(file, diag);
        if (!doc) return refused(file, std::move(name), std::move(diag));
        if (progress) progress(0.2f);
        auto scene = prepareSceneDocument(*doc, file, inputs, std::move(name), progress);
        scene->diagnostics.append(diag);
        return scene;
    }
    std::string why;
    std::optional<std::string> text = readTextFile(file, &why);
    if (!text) {
        Diagnostics diag;
        diag.error(file, "", "", "cannot read the scene file: " + why);
        return refused(file, std::move(name), std::move(diag));
    }
    return prepareSceneText(*text, file, inputs, std::move(name), progress);
}

// Hands the roots to the world and leaves templates and diagnostics in the scene. Persistence is
// marked after attaching and just for roots that attachAll gives back: the pointers in persistent
// are compared, not followed, so one that was not attached is passed over.
void attachScene(World& world, PreparedScene& scene) {
    std::vector<std::shared_ptr<GameObject>> roots = std::move(scene.roots);
    scene.roots.clear();
    for (GameObject* attached : world.attachAll(std::move(roots)))
        if (std::find(scene.persistent.begin(), scene.persistent.end(), attached) != scene.persistent.end())
            world.keepAcrossScenes(*attached);
    scene.persistent.clear();
}

}  // namespace st
