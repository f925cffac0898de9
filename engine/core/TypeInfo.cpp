/*
 * Looks up component types, fields and handlers by name and reads links, vectors and colours from
 * scene JSON. A TypeRegistry finds the TypeInfo for a name; its fields then write or copy values,
 * and its handlers are reached through callHandler and sendMessage. The JSON readers report
 * malformed input to the FieldReader and return to the caller.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Component.h"
#include "engine/core/DataFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace st {

GameObject* LinkRemap::object(GameObject* o) const {
    auto it = objects.find(o);
    // An object outside the copied tree, or null, is not in the map and comes back unchanged.
    return it == objects.end() ? o : it->second;
}

Component* LinkRemap::component(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::handler(std::string_view n) const {
    // The last declaration wins, so a derived type's handler replaces its base's.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

Json TypeInfo::fieldsToJson(const Component& c) const {
    Json j = Json::object();
    for (const auto& f : fields) j[f.name] = f.write(c);
    return j;
}

void TypeInfo::copyFields(const Component& from, Component& to, const LinkRemap& remap) const {
    for (const auto& f : fields) f.copy(from, to, remap);
}

bool callHandler(Component& c, std::string_view name, const Arg& arg) {
    const HandlerInfo* h = c.typeInfo().handler(name);
    if (!h) return false;
    h->call(c, arg);
    return true;
}

int sendMessage(GameObject& o, std::string_view name, const Arg& arg) {
    int n = 0;
    // Works on a copy of the list, which keeps the components alive while handlers add or remove
    // some. Those added meanwhile get no message, and those destroyed meanwhile are skipped.
    std::vector<std::shared_ptr<Component>> comps = o.components();
    for (auto& c : comps)
        if (!c->destroyed() && callHandler(*c, name, arg)) ++n;
    return n;
}

// Keeps a pointer, so info has to outlive the registry. A second type of the same name replaces
// the first.
void TypeRegistry::add(const TypeInfo& info) { types_[info.name] = &info; }

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : types_) out.push_back(n);
    // The map has no fixed order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

namespace detail {

// The result is a Vec3, so n can be at most 3; with n = 2, [3, 4] gives (3, 4, 0). ok turns true
// only after the last number was read.
Vec3 readVec(const Json& j, int n, FieldReader& r, bool& ok) {
    ok = false;
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        r.error("expected an array of " + std::to_string(n) + " numbers, got " + j.dump());
        return Vec3(0.0f);
    }
    Vec3 v(0.0f);
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            r.error("expected an array of " + std::to_string(n) + " numbers, got " + j.dump());
            return Vec3(0.0f);
        }
        if (!jsonFloat(j[static_cast<size_t>(i)], v[i])) {
            r.error(j[static_cast<size_t>(i)].dump() + " is out of range for a float");
            return Vec3(0.0f);
        }
    }
    ok = true;
    return v;
}

// Accepts a bare object reference or an object with "object" and an optional "component" key; a
// value without "object" goes to resolveObject whole. Takes the first component that passes
// isWanted and, if given, has exactly that type name.
Component* resolveComponent(const Json& j, FieldReader& r, const std::function<bool(Component*)>& isWanted,
                            const std::string& wantedName) {
    Json objectRef = j;
    std::string componentName;
    if (j.is_object() && j.contains("object")) {
        objectRef = j["object"];
        if (j.contains("component")) {
            if (!j["component"].is_string()) {
                r.error("\"component\" must be a type name");
                return nullptr;
            }
            componentName = j["component"].get<std::string>();
        }
    }
    GameObject* o = r.resolveObject(objectRef);
    if (!o) return nullptr;
    for (const auto& c : o->components()) {
        if (!isWanted(c.get())) continue;
        if (!componentName.empty() && c->typeInfo().name != componentName) continue;
        return c.get();
    }
    r.warning("object '" + o->path() + "' has no " + (componentName.empty() ? wantedName : componentName) +
              " component; the link stays empty");
    return nullptr;
}

}  // namespace detail

void FieldCodec<Color>::read(const Json& j, Color& v, FieldReader& r) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        r.error("expected a colour [r, g, b] or [r, g, b, a], got " + j.dump());
        return;
    }
    // Alpha starts at 1, so [1, 0.5, 0] reads as opaque. v is assigned only after the last number,
    // so a bad array leaves it as it was.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            r.error("expected a colour [r, g, b] or [r, g, b, a], got " + j.dump());
            return;
        }
        if (!jsonFloat(j[i], c[i])) {
            r.error(j[i].dump() + " is out of range for a float");
            return;
        }
    }
    v = Color{c[0], c[1], c[2], c[3]};
}

}  // namespace st
