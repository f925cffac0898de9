// Scene files: what a scene file says ends up in the objects, links point where they should,
// templates are placed with overrides and spawned at run time, and bad files are reported.
#include "engine/scene/SceneLoader.h"

#include "SceneTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace st::test {
namespace {

using ::testing::HasSubstr;

// Compares two vectors component by component, and each difference has to stay below eps on its
// own. With eps 1e-6, 1.0 against 1.0000005 passes and 1.0 against 1.00001 does not. The tolerance
// is absolute, so it has to be chosen to suit the size of the values.
MATCHER_P2(VecNear, expected, eps, "") { return glm::all(glm::epsilonEqual(Vec3(arg), Vec3(expected), eps)); }

// The project's inputs (layer names, shared templates) as the scene manager gives them.
SceneLoadInputs projectInputs(World& w) {
    // Loads the project without the scene manager, so that a test can call prepareScene itself.
    // The world's layer table is filled before the inputs are taken from that world; without it,
    // layer names in a scene file such as "UI" or "Hero" would be unknown and the load refused.
    Project p = loadProject(dataPath("project.json"));
    EXPECT_TRUE(p.ok()) << p.diagnostics.text();
    w.layers() = p.layers;
    return SceneLoadInputs::from(w, p.templates);
}

// Fetches a component and records a failure if the object or the component is missing. It uses
// EXPECT because ASSERT cannot be used in a function that returns a value. Despite the name, it
// does not check that the object has just one component of the type.
template <class T>
T& only(GameObject* o) {
    EXPECT_NE(o, nullptr);
    T* c = o ? o->getComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr);
    return *c;
}

// Loads one file that uses most scene features and follows it through three stages: prepared but
// detached, attached to the world, and spawned from at run time. The later checks reuse pointers
// taken in the earlier ones, so the order of the sections matters.
TEST(SceneFile, RoundTripOfObjectsFieldsLinksAndTemplates) {
    SceneWorld sw(false);
    World& w = sw.world;
    std::shared_ptr<PreparedScene> scene = prepareScene(dataPath("scenes/roundtrip.json"), projectInputs(w));
    ASSERT_TRUE(scene->ok()) << scene->diagnostics.text();
    // This asks for more than ok(), which also holds for a scene that has only warnings.
    EXPECT_TRUE(scene->diagnostics.list().empty()) << scene->diagnostics.text();
    EXPECT_EQ(scene->name, "roundtrip");

    // Built detached, before any world sees it.
    GameObject* box = scene->find("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->world(), nullptr);
    EXPECT_EQ(w.objectCount(), 0u);

    attachScene(w, *scene);
    // Templates stay outside the world, so the root count covers placed objects only.
    EXPECT_EQ(w.roots().size(), 6u);

    // Object properties.
    GameObject* canvas = w.find("/Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->layer(), w.layers().layer("UI"));
    EXPECT_EQ(w.find("Canvas/Panel"), nullptr) << "inactive objects are not found";
    // The panel is inactive and the world's find skips it, so it is reached through its parent's
    // transform, which finds inactive children as well.
    GameObject* panel = &canvas->transform().find("Panel")->gameObject();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(panel->traceActivation);
    GameObject* resume = &panel->transform().find("Resume")->gameObject();
    EXPECT_EQ(resume->tag(), "Button");
    EXPECT_EQ(box->tag(), "Crate");
    EXPECT_EQ(box->layer(), 10);
    EXPECT_THAT(box->transform().localPosition(), VecNear(Vec3(1, 2, 3), 1e-6f));
    EXPECT_THAT(box->transform().localEulerAngles(), VecNear(Vec3(10, 20, 30), 1e-4f));
    EXPECT_THAT(box->transform().localScale(), VecNear(Vec3(2, 2, 2), 1e-6f));

    // Plain field values read back as written.
    Crate& crate = only<Crate>(box);
    // These numbers, such as 12.5 and 0.25, have exact binary forms, so they can be compared
    // without a tolerance.
    EXPECT_EQ(crate.mass, 12.5f);
    EXPECT_EQ(crate.count, 3);
    EXPECT_TRUE(crate.fragile);
    EXPECT_EQ(crate.label, "glass");
    EXPECT_THAT(crate.size, VecNear(Vec3(1, 2, 3), 1e-6f));
    EXPECT_EQ(crate.offset, Vec2(0.5f, -0.5f));
    EXPECT_EQ(crate.tint, (Color{1, 0.5f, 0.25f, 1}));
    // The field holds a quaternion while the check is in Euler angles, so the value is converted
    // back and needs a wider tolerance than the plain vectors.
    EXPECT_THAT(eulerFromQuat(crate.turn), VecNear(Vec3(0, 90, 0), 1e-3f));
    // Written back through the same declarations, the values are those of the file.
    Json written = crate.typeInfo().fieldsToJson(crate);
    written.erase("turn");  // Euler angles come back in their own normal form
    EXPECT_EQ(written, Json::parse(R"({"mass": 12.5, "count": 3, "fragile": true, "label": "glass",
                                       "size": [1.0, 2.0, 3.0], "offset": [0.5, -0.5], "tint": [1.0, 0.5, 0.25, 1.0],
                                       "stacks": ["Hero", "Pickups"]})"));

    // Links: object paths, component links in both forms, arrays of links and of numbers.
    GameObject* director = w.find("Director");
    Pointer& p = only<Pointer>(director);
    EXPECT_EQ(p.target.get(), resume);
    // Both ways of writing a component link have to lead to the very same object in memory, not to
    // an equal copy.
    EXPECT_EQ(p.crate.get(), &crate);
    EXPECT_EQ(p.crateByPath.get(), &crate);
    GameObject* soldier1 = w.find("/Soldier1");
    GameObject* soldier2 = w.find("/Soldier2");
    ASSERT_TRUE(soldier1 && soldier2);
    ASSERT_EQ(p.waypoints.size(), 4u);
    EXPECT_EQ(p.waypoints[0].get(), box);
    EXPECT_EQ(p.waypoints[1].get(), panel);
    EXPECT_EQ(p.waypoints[2].get(), &soldier2->transform().find("Arm/Muzzle")->gameObject());
    // A link to a template gives its detached root, the thing to spawn from, not one of the copies
    // placed in the scene.
    EXPECT_EQ(p.waypoints[3].get(), scene->templateRoot("Marker")) << "a scene's own template, linked by name";
    EXPECT_EQ(p.weights, (std::vector<float>{0.5f, 1.0f, 2.25f}));
    ASSERT_EQ(p.crates.size(), 2u);
    EXPECT_EQ(p.crates[0].get(), &crate);
    EXPECT_EQ(p.crates[1].gameObject(), &soldier1->transform().find("Pack")->gameObject())
        << "links reach into an inactive part of an instance";
    // Two components of one type, the second disabled.
    std::vector<Crate*> two = director->getComponents<Crate>();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->label, "first");
    EXPECT_TRUE(two[0]->enabled());
    EXPECT_EQ(two[1]->label, "second");
    EXPECT_FALSE(two[1]->enabled());

    // The template placed twice: its values, its overrides on one instance only, its internal
    // links pointing into each instance.
    for (GameObject* s : {soldier1, soldier2}) {
        EXPECT_EQ(s->tag(), "Enemy");
        EXPECT_EQ(s->layer(), 9);
        Gun& gun = only<Gun>(s);
        // Each gun must point at the muzzle below its own soldier. If links were copied without
        // being redirected, both would point at the template's muzzle or at one shared instance.
        EXPECT_EQ(gun.muzzle.get(), &s->transform().find("Arm/Muzzle")->gameObject()) << s->name();
        EXPECT_EQ(gun.ammo.gameObject(), &s->transform().find("Pack")->gameObject()) << s->name();
        // This link leaves the template, so it is not redirected: both soldiers name the same
        // Bullet root.
        EXPECT_EQ(gun.bullet.get(), scene->templateRoot("Bullet")) << s->name();
        // The expected point is fixed in the soldier's own space and carried through its
        // transform, so one check holds wherever each instance stands.
        EXPECT_THAT(gun.muzzle.get()->transform().position(),
                    VecNear(s->transform().transformPoint(Vec3(0.5f, 1.5f, 0.75f)), 1e-5f));
    }
    // The first soldier has overrides and the second shows the template's own values. Checking
    // them in pairs proves that an override reaches its target and does not leak into the template
    // or the other instance.
    EXPECT_EQ(only<Gun>(soldier1).rate, 5.0f);
    EXPECT_EQ(only<Gun>(soldier2).rate, 2.0f);
    EXPECT_EQ(only<Crate>(only<Gun>(soldier1).muzzle.get()).mass, 0.3f);
    EXPECT_EQ(only<Crate>(only<Gun>(soldier2).muzzle.get()).mass, 0.1f);
    GameObject* pack1 = &soldier1->transform().find("Pack")->gameObject();
    EXPECT_FALSE(pack1->activeSelf());
    // The count is read through the gun's link, which shows that the override changed the same
    // Crate the link leads to.
    EXPECT_EQ(only<Gun>(soldier1).ammo.get()->count, 99);
    EXPECT_EQ(only<Gun>(soldier2).ammo.get()->count, 30);
    // Instances can differ in structure as well as in values: Hat exists below one of them only.
    EXPECT_NE(soldier2->transform().find("Hat"), nullptr);
    EXPECT_EQ(soldier1->transform().find("Hat"), nullptr);

    // Spawned at run time from the template a link names: links inside the copy point into it,
    // the link to the other template stays.
    GameObject* soldierTemplate = scene->templateRoot("Soldier");
    ASSERT_NE(soldierTemplate, nullptr);
    EXPECT_EQ(soldierTemplate->world(), nullptr);
    GameObject* spawned = w.spawn(*soldierTemplate, Vec3(0, 0, 50), quatFromEuler(Vec3(0, 90, 0)));
    ASSERT_NE(spawned, nullptr);
    Gun& sg = only<Gun>(spawned);
    EXPECT_EQ(sg.muzzle.get(), &spawned->transform().find("Arm/Muzzle")->gameObject());
    // The count is the template's 30 and not the first soldier's 99, so placing instances with
    // overrides left the template unchanged.
    EXPECT_EQ(sg.ammo.get()->count, 30);
    EXPECT_EQ(sg.bullet.get(), scene->templateRoot("Bullet"));
    // A template's links to itself ({"template": its name} or ".") point at each copy: spawned
    // or placed in the scene; in the template itself, at its root.
    GameObject* bulletTemplate = scene->templateRoot("Bullet");
    EXPECT_EQ(only<Pointer>(bulletTemplate).target.get(), bulletTemplate);
    // This spawn takes the gun's link itself, as game code would, where the one above took the
    // template object.
    GameObject* bullet = w.spawn(sg.bullet, sg.muzzle.position(), Quat(1, 0, 0, 0));
    GameObject* placed = w.find("LooseBullet");
    for (GameObject* b : {bullet, placed}) {
        ASSERT_NE(b, nullptr);
        Pointer& bp = only<Pointer>(b);
        EXPECT_EQ(bp.target.get(), b) << b->name();
        ASSERT_EQ(bp.waypoints.size(), 2u);
        EXPECT_EQ(bp.waypoints[0].get(), soldierTemplate) << "templates may link each other";
        // The template names itself in two ways, and both have to end at the copy's own root. A
        // link left on the template would make a spawned bullet act on the detached original.
        EXPECT_EQ(bp.waypoints[1].get(), b) << b->name();
        EXPECT_EQ(b->layer(), 11);
    }
}

// Reads the project twice: directly, to check the parsed data, and through the scene manager, to
// check that the same data reaches the world.
TEST(SceneFile, ProjectGivesLayersCollisionsBuildListAndTemplates) {
    Project p = loadProject(dataPath("project.json"));
    ASSERT_TRUE(p.ok()) << p.diagnostics.text();
    EXPECT_EQ(p.layers.layer("Hero"), 8);
    EXPECT_EQ(p.layers.layer("Default"), 0) << "the built-in names stay";
    EXPECT_FALSE(p.layers.collides(8, 9));
    // The pair is tested both ways round because the answer must not depend on argument order.
    // Layer 10 shows that a layer can also be kept from colliding with itself.
    EXPECT_FALSE(p.layers.collides(9, 8));
    EXPECT_FALSE(p.layers.collides(10, 10));
    EXPECT_TRUE(p.layers.collides(8, 8));
    EXPECT_TRUE(p.layers.collides(8, 10));
    std::vector<std::string> names;
    for (const auto& e : p.scenes) names.push_back(e.name);
    // The vectors are compared element by element, so the order of the build list is part of what
    // is checked.
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third", "roundtrip", "loading", "broken"}));
    // The scene's file comes back as a full path below the data folder, ready to be opened.
    EXPECT_EQ(p.scene("third")->file, dataPath("scenes/third.json"));
    EXPECT_EQ(p.templates->names(), (std::vector<std::string>{"Bullet", "Soldier"}));

    // Through the scene manager, the world's layer table is the project's.
    SceneWorld sw;
    EXPECT_EQ(sw.world.layers().layer("Enemy"), 9);
    EXPECT_FALSE(sw.world.layers().collides(8, 9));
    EXPECT_EQ(sw.scenes.buildList().size(), 6u);
}

// ---------------------------------------------------------------- bad input

enum class Kind { Scene, Project };

// One expected finding. A file with several problems has one row for each and is loaded afresh
// every time. The fragment picks the finding, and the other members are then compared with it
// exactly.
struct BadCase {
    const char* file;        // under data/
    Kind kind;
    // This also fixes the severity: a fatal row expects an error, any other a warning in a scene
    // that still loads.
    bool fatal;              // the load is refused
    // Usually the keys and zero-based indexes leading to the value, as in /objects/0/layer. When
    // the text cannot be parsed there is no such path, and it holds line:column instead, as in
    // 5:12.
    const char* jsonPath;    // of the finding
    // Names of objects from the root down, including those inside a placed template, as in
    // Henny/Egg/Inside. It is empty when the finding belongs to no object.
    const char* objectPath;  // of the finding
    const char* fragment;    // of its message
    const char* extraTemplates = nullptr;  // a template file added to the project's
};

const BadCase kBadCases[] = {
    {"bad/malformed.json", Kind::Scene, true, "5:12", "", "malformed JSON at line 5, column 12"},
    {"bad/unknown_component.json", Kind::Scene, true, "/objects/1/components/Teleporter", "B",
     "unknown component type 'Teleporter'"},
    {"bad/unknown_field.json", Kind::Scene, true, "/objects/0/children/0/components/Crate/sise", "Box/Lid",
     "unknown field 'sise' in Crate (fields: mass, count"},
    {"bad/wrong_type.json", Kind::Scene, true, "/objects/0/components/Crate/mass", "Box",
     "Crate.mass: expected a number, got string"},
    {"bad/wrong_type_in_array.json", Kind::Scene, true, "/objects/0/components/Pointer/weights/2", "P",
     "Pointer.weights: expected a number"},
    {"bad/wrong_vector.json", Kind::Scene, true, "/objects/0/components/Crate/size", "Box",
     "expected an array of 3 numbers"},
    {"bad/missing_link.json", Kind::Scene, false, "/objects/0/components/Pointer/target", "P",
     "no object at 'Canvas/Nowhere'; the link stays empty"},
    {"bad/missing_link.json", Kind::Scene, false, "/objects/0/components/Pointer/crate", "P",
     "object 'P' has no Crate component; the link stays empty"},
    {"bad/bad_link_value.json", Kind::Scene, true, "/objects/0/components/Pointer/target", "P",
     "a link is a path"},
    {"bad/unknown_template.json", Kind::Scene, true, "/objects/1/instance", "Tank1", "unknown template 'Tank'"},
    {"bad/unknown_template_link.json", Kind::Scene, true, "/objects/0/components/Gun/bullet", "Spawner",
     "unknown template 'Rocket'"},
    {"bad/unknown_layer.json", Kind::Scene, true, "/objects/0/layer", "Ghost", "unknown layer name 'Ghosts'"},
    {"bad/unknown_layer_in_names.json", Kind::Scene, true, "/objects/0/components/Crate/stacks/1", "Box",
     "Crate.stacks: unknown layer name \"Ghosts\""},
    {"bad/not_a_layer_name.json", Kind::Scene, true, "/objects/0/components/Crate/stacks/0", "Box",
     "Crate.stacks: expected a layer name, got 9"},
    {"bad/layer_out_of_range.json", Kind::Scene, true, "/objects/0/layer", "Ghost", "layer number 0..31"},
    {"bad/duplicate_template.json", Kind::Scene, true, "/templates/1", "", "duplicate template 'Crow'"},
    {"bad/duplicate_shared_template.json", Kind::Scene, true, "/templates/0", "",
     "duplicate template 'Bullet': already defined in"},
    {"bad/cyclic_template.json", Kind::Scene, true, "/templates/0/children/0/instance", "Henny/Egg/Inside",
     "cyclic template instancing: Hen -> Egg -> Hen"},
    {"bad/self_instancing_template.json", Kind::Scene, true, "/templates/0/children/0/instance", "Tree/Branch",
     "cyclic template instancing: Tree -> Tree"},
    {"bad/unknown_object_key.json", Kind::Scene, true, "/objects/0/compnents", "Box", "unknown key 'compnents'"},
    {"bad/missing_override_target.json", Kind::Scene, true, "/objects/0/overrides/Leg", "S",
     "override target 'Leg' is not in the instance"},
    {"bad/override_missing_component.json", Kind::Scene, true, "/objects/0/overrides/Arm/Crate", "S/Arm",
     "the object has 0 Crate component(s)"},
    {"bad/persistent_child.json", Kind::Scene, true, "/objects/0/children/0/persistent", "Root/Child",
     "\"persistent\" is for objects at the root of a scene"},
    {"bad/not_an_object_list.json", Kind::Scene, true, "/objects", "", "\"objects\" must be an array"},
    {"bad/uses_broken_template.json", Kind::Scene, true, "/templates/0/children/0/components/Crate/mass",
     "Broken1/Part", "Crate.mass: expected a number, got boolean", "bad/broken_template.json"},
    {"bad/no_such_file.json", Kind::Scene, true, "", "", "cannot read the scene file"},
    {"bad/duplicate_key.json", Kind::Scene, false, "/objects/0/components/Crate/mass", "",
     "the key is given more than once"},
    {"bad/deep_value.json", Kind::Scene, true, "1:259", "", "nested deeper than 200 levels"},
    {"bad/deep_children.json", Kind::Scene, true, "1:2876", "", "nested deeper than 200 levels"},
    {"bad/number_overflow.json", Kind::Scene, true, "2:36", "", "number overflow"},
    {"bad/int_out_of_range.json", Kind::Scene, true, "/objects/0/components/Crate/count", "Box",
     "10000000000 is out of range (-2147483648..2147483647)"},
    {"bad/float_field_out_of_range.json", Kind::Scene, true, "/objects/0/components/Crate/mass", "Box",
     "is out of range for a float"},
    {"bad/float_out_of_range.json", Kind::Scene, true, "/objects/0/transform/position", "Box", "expected [x, y, z]"},
    {"bad/throwing_component.json", Kind::Scene, true, "", "", "loading stopped: Grumpy will not be made"},
    {"bad/project_bad.json", Kind::Project, true, "/layers/Huge", "", "layer 'Huge' needs a number 0..31"},
    {"bad/project_bad.json", Kind::Project, true, "/noCollision/0/1", "", "unknown layer name 'Villain'"},
    {"bad/project_bad.json", Kind::Project, true, "/scenes/1", "", "scene 'first' is in the build list twice"},
    {"bad/project_bad.json", Kind::Project, true, "/startScene", "", "unknown key 'startScene'"},
};

TEST(SceneFile, BadInputIsReportedWithFilePathAndObject) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.fragment);
        // Each row gets a new world, so layers and templates from one row cannot affect the next.
        SceneWorld sw(false);
        Diagnostics found;
        bool refused = false;
        std::string reportedFile = dataPath(c.file);
        if (c.kind == Kind::Project) {
            Project p = loadProject(dataPath(c.file));
            found = p.diagnostics;
            refused = !p.ok();
        } else {
            Project p = loadProject(dataPath("project.json"));
            ASSERT_TRUE(p.ok());
            // The layers go in before the scene is prepared, so that only the names a row means to
            // be wrong are unknown.
            sw.world.layers() = p.layers;
            if (c.extraTemplates) {
                p.templates->addFile(dataPath(c.extraTemplates), p.diagnostics);
                // Adding the template file succeeds even though a value in it is wrong. The error
                // appears when a scene places the template, and it then names the template's file,
                // not the scene's.
                ASSERT_TRUE(p.ok()) << p.diagnostics.text();
                reportedFile = dataPath(c.extraTemplates);
            }
            std::shared_ptr<PreparedScene> scene =
                prepareScene(dataPath(c.file), SceneLoadInputs::from(sw.world, p.templates));
            found = scene->diagnostics;
            refused = !scene->ok();
            if (refused) {
                // A refused scene hands over no objects at all, so a caller cannot attach half of
                // one.
                EXPECT_TRUE(scene->roots.empty() && scene->templates.empty());
            }
        }
        // Compared in both directions: a warning that refused the load would fail just like an
        // error that let it through.
        EXPECT_EQ(refused, c.fatal) << found.text();
        // The first finding that contains the fragment is kept, so the fragment has to be specific
        // enough to tell it from the file's other findings.
        const Diagnostic* hit = nullptr;
        for (const auto& d : found.list())
            if (!hit && d.message.find(c.fragment) != std::string::npos) hit = &d;
        ASSERT_NE(hit, nullptr) << found.text();
        EXPECT_EQ(hit->isError(), c.fatal);
        EXPECT_EQ(hit->file, reportedFile);
        EXPECT_EQ(hit->jsonPath, c.jsonPath);
        EXPECT_EQ(hit->objectPath, c.objectPath);
        EXPECT_THAT(hit->text(), HasSubstr(hit->jsonPath));
    }
}

// Follows a file with warnings all the way into a world. Both links test as empty, and the objects
// around them are there as usual.
TEST(SceneFile, MissingLinksStayEmptyAndTheRestLoads) {
    SceneWorld sw(false);
    std::shared_ptr<PreparedScene> scene = prepareScene(dataPath("bad/missing_link.json"), SceneLoadInputs::from(sw.world));
    ASSERT_TRUE(scene->ok());
    // One finding for each of the two links that lead nowhere, and nothing else.
    EXPECT_EQ(scene->diagnostics.list().size(), 2u) << scene->diagnostics.text();
    attachScene(sw.world, *scene);
    Pointer& p = only<Pointer>(sw.world.find("P"));
    EXPECT_FALSE(p.target);
    EXPECT_FALSE(p.crate);
    EXPECT_NE(sw.world.find("Canvas"), nullptr);
}

// A scene whose templates each nest 95 objects, each placing the next in its deepest object:
// one file's JSON stays shallow, the object tree grows 95 levels per template.
std::string chainedTemplates(int count) {
    std::string templates;
    for (int t = 0; t < count; ++t) {
        // Every template but the last ends by placing the next one, which may be defined further
        // down the list. The last ends in a plain leaf, so the chain is finite and not a cycle.
        std::string inner = t + 1 < count ? R"({"name": "Next", "instance": "Deep)" + std::to_string(t + 1) + R"("})"
                                          : std::string(R"({"name": "Leaf"})");
        // The 94 wrappers and the innermost object make 95 levels below the template's root. Each
        // wrapper costs two levels of JSON, an object and an array, so the text is 4 + 188 + 1 =
        // 193 deep and stays under the parser's limit of 200. The object limit is then the one
        // being tested.
        for (int d = 0; d < 94; ++d) inner = R"({"name": "L", "children": [)" + inner + "]}";
        templates += (t ? ", " : "") + std::string(R"({"name": "Deep)") + std::to_string(t) + R"(", "children": [)" +
                     inner + "]}";
    }
    return R"({"templates": [)" + templates + R"(], "objects": [{"name": "Top", "instance": "Deep0"}]})";
}

TEST(SceneFile, ObjectTreesAreBoundedInDepthThroughTemplates) {
    struct Case {
        int templates;
        bool refused;
    };
    // 2: 190 levels; 3: 285; 400: 38,000 levels, which overflowed the loader's stack.
    for (const Case c : {Case{2, false}, Case{3, true}, Case{400, true}}) {
        SCOPED_TRACE(std::to_string(c.templates) + " templates");
        SceneWorld sw(false);
        // The scene comes from a string, so the file name serves only as a label in the findings.
        auto scene = prepareSceneText(chainedTemplates(c.templates), "deep.json", SceneLoadInputs::from(sw.world));
        EXPECT_EQ(!scene->ok(), c.refused) << scene->diagnostics.text();
        if (!c.refused) {
            int depth = 0;
            // Walks down the first children and counts steps, with the root as zero. Top is itself
            // the root of Deep0, and Next the root of Deep1, so placing a template adds no level
            // of its own: 95 + 95 = 190.
            for (const Transform* t = &scene->roots.at(0)->transform(); t->childCount() > 0; t = t->child(0)) ++depth;
            EXPECT_EQ(depth, 2 * 95);
            continue;
        }
        ASSERT_GE(scene->diagnostics.errorCount(), 1u);
        EXPECT_THAT(scene->diagnostics.text(), HasSubstr("objects nested deeper than 256 levels"));
        // Two templates use up 190 levels, so the limit of 256 is passed inside the third, which
        // has index 2. A chain of 400 has to stop at the same place instead of being built to its
        // end.
        EXPECT_THAT(scene->diagnostics.text(), HasSubstr("/templates/2/children/0"));
    }
}

// Loading goes on after an error, so an author sees all the problems of a file in one pass.
TEST(SceneFile, EveryProblemOfAFileIsReportedNotOnlyTheFirst) {
    SceneWorld sw(false);
    auto scene = prepareSceneText(R"({"objects": [
        {"name": "A", "layer": "Nope", "components": {"Crate": {"mass": "x", "count": 1.5}, "Ghost": {}}},
        {"name": "B", "components": {"Pointer": {"target": "A", "weights": "many"}}}]})",
                                  "inline.json", SceneLoadInputs::from(sw.world));
    EXPECT_FALSE(scene->ok());
    // The five are the layer "Nope", the mass given as text, the count 1.5, the component "Ghost"
    // and the weights given as text. The link to "A" is valid and adds none.
    EXPECT_EQ(scene->diagnostics.errorCount(), 5u) << scene->diagnostics.text();
    // Pins the whole line as an author reads it: file, path, object, severity, message. The
    // fraction 1.5 is refused, not rounded to a whole number.
    EXPECT_THAT(scene->diagnostics.text(), HasSubstr("inline.json /objects/0/components/Crate/count (object 'A'): "
                                                     "error: Crate.count: expected a whole number, got 1.5"));
}

// A component's own state is not a tuning: a scene that sets it loads with a warning and the
// value left out, while the trace's view of the fields and template copies still carry it.
TEST(SceneFile, StateFieldsAreReadAndCopiedButNotSetByAScene) {
    SceneWorld sw(false);
    auto scene = prepareSceneText(R"({"objects": [
        {"name": "G", "components": {"Gun": {"rate": 3, "shots": 7}}}]})",
                                  "inline.json", SceneLoadInputs::from(sw.world));
    // Setting a state field is a warning, so the scene still loads, and the tuning next to it is
    // applied.
    ASSERT_TRUE(scene->ok()) << scene->diagnostics.text();
    EXPECT_EQ(scene->diagnostics.list().size(), 1u) << scene->diagnostics.text();
    EXPECT_THAT(scene->diagnostics.text(),
                HasSubstr("inline.json /objects/0/components/Gun/shots (object 'G'): warning: Gun.shots is the "
                          "component's own state, not a tuning: the scene's value is left out"));
    attachScene(sw.world, *scene);
    Gun& gun = only<Gun>(sw.world.find("G"));
    EXPECT_EQ(gun.rate, 3.0f);
    // The value is the component's initial 0, not the 7 in the file.
    EXPECT_EQ(gun.shots, 0);

    gun.shots = 4;
    // The field is declared with state() and not field(), which stops a scene from setting it but
    // not the writer from showing it.
    EXPECT_EQ(gun.typeInfo().fieldsToJson(gun)["shots"], 4);
    // The copy belongs to no world and lives only as long as this pointer. It takes the live value
    // 4, so cloning an object keeps its progress and does not reset it.
    std::shared_ptr<GameObject> copy = World::cloneDetached(gun.gameObject());
    EXPECT_EQ(copy->getComponent<Gun>()->shots, 4);
}

}  // namespace
}  // namespace st::test
