// Lights, lines, the vignette and material colours: state the game switches, and its trace.
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Render.h"
#include "helpers/Recorder.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

// Rendering is installed before the tests add components, and each test reads its own fresh trace,
// so event lists can be compared from the first event on.
struct Switches : ::testing::Test {
    TestWorld t;
    TraceLog trace{t.world};
    Switches() { installRender(t.world); }
};

TEST_F(Switches, GunLightAndLineTraceTheGamesSwitchesOnly) {
    auto& gun = t.world.createObject("Gun");
    Light& light = gun.addComponent<Light>();
    LineRenderer& line = gun.addComponent<LineRenderer>();
    EXPECT_TRUE(light.shining());
    EXPECT_TRUE(trace.of("light").empty());  // the scene's own starting state

    light.setEnabled(false);
    line.setEnabled(false);
    EXPECT_FALSE(light.shining());
    light.setEnabled(true);
    line.setEnabled(true);
    // Moving the line's points changes what is drawn but is not a switch, so these calls add
    // nothing to the "line" events.
    line.setPosition(0, Vec3(1, 2, 3));
    line.setPosition(1, Vec3(4, 5, 6));
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.position(1), Vec3(4, 5, 6));
    // Deactivating the object counts as a switch although the component itself stays enabled.
    gun.setActive(false);
    EXPECT_FALSE(light.shining());
    gun.setActive(true);
    t.world.destroy(gun);  // removal by destruction is not a switch

    // The four events are two from setEnabled and two from setActive. Destroying the gun while
    // both components are on adds no fifth "off" event.
    auto ev = [](bool on) { return Json{{"object", "Gun"}, {"on", on}}; };
    const std::vector<Json> expected{ev(false), ev(true), ev(false), ev(true)};
    EXPECT_EQ(trace.of("light"), expected);
    EXPECT_EQ(trace.of("line"), expected);
}

TEST_F(Switches, LinePointsInLocalSpaceFollowTheObject) {
    auto& gun = t.world.createObject("Gun");
    gun.transform().setPosition(Vec3(10, 0, 0));
    LineRenderer& line = gun.addComponent<LineRenderer>();
    line.useWorldSpace = false;
    // Writing index 3 makes the list four long. Point 2 was never set and sits at the local
    // origin, so it comes out at the object's position (10, 0, 0), while point 3 becomes (10, 0,
    // 0) + (0, 0, 2).
    line.setPosition(3, Vec3(0, 0, 2));  // past the end: the list grows
    ASSERT_EQ(line.positionCount(), 4);
    EXPECT_EQ(line.worldPositions()[3], Vec3(10, 0, 2));
    EXPECT_EQ(line.worldPositions()[2], Vec3(10, 0, 0));
    // A negative index is ignored: the list neither grows nor fails.
    line.setPosition(-1, Vec3(9));
    EXPECT_EQ(line.positionCount(), 4);
}

TEST_F(Switches, VignetteAndMaterialColourTraceChanges) {
    auto& post = t.world.createObject("PostFx").addComponent<PostProcessProfile>();
    // The vignette starts switched off, so of these four calls only the second and the fourth
    // change it and are traced.
    post.setVignette(false);  // unchanged: nothing
    post.setVignette(true);
    post.setVignette(true);
    post.setVignette(false);
    EXPECT_EQ(trace.of("vignette"), (std::vector<Json>{{{"object", "PostFx"}, {"value", true}},
                                                      {{"object", "PostFx"}, {"value", false}}}));

    auto& car = t.world.createObject("Car").addComponent<MeshRenderer>();
    const Color original{0.2f, 0.4f, 0.9f, 1.0f};
    car.setColor(original);
    car.setColor(Color{0, 0, 0, 1});  // burnt
    EXPECT_EQ(car.color(), (Color{0, 0, 0, 1}));
    car.setColor(original);
    EXPECT_EQ(car.color(), original);
    // Each of the three colour changes is traced, the return to the original included, and index 1
    // is the burnt one.
    auto colours = trace.of("material");
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[1], (Json{{"object", "Car"}, {"color", {0.0, 0.0, 0.0, 1.0}}}));
}

TEST_F(Switches, NamedEnumsReadNamesAndNumbersAndWriteNames) {
    // A minimal reader that resolves no objects and keeps error messages, so the enum fields can
    // be read without a scene file or a world.
    struct NoReader : FieldReader {
        std::vector<std::string> errors;
        GameObject* resolveObject(const Json&) override { return nullptr; }
        void error(const std::string& m) override { errors.push_back(m); }
        void warning(const std::string&) override {}
        void pushPath(const std::string&) override {}
        void popPath() override {}
    } r;
    const TypeInfo& info = typeInfoOf<Light>();
    Light l;
    info.field("kind")->read(l, Json("Directional"), r);
    EXPECT_EQ(l.kind, LightKind::Directional);
    // A number is taken as the enumerator's value, and writing the field afterwards still gives
    // the name "Spot".
    info.field("kind")->read(l, Json(2), r);
    EXPECT_EQ(l.kind, LightKind::Spot);
    // An unknown name leaves the field as it was, here Spot from the read before, and reports one
    // error that lists the accepted names.
    info.field("kind")->read(l, Json("Sun"), r);
    EXPECT_EQ(l.kind, LightKind::Spot);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("Point, Directional, Spot"), std::string::npos);
    EXPECT_EQ(info.field("kind")->write(l), Json("Spot"));

    // Reading needs only the component itself, so it need not belong to any object. The same
    // reader serves a second enum whose names are in lower case.
    MeshRenderer m;
    typeInfoOf<MeshRenderer>().field("shape")->read(m, Json("capsule"), r);
    EXPECT_EQ(m.shape, MeshShape::Capsule);
    EXPECT_EQ(enumName(m.shape), "capsule");
}

}  // namespace
}  // namespace st::test
