// Camera choice: the most recently enabled live camera (higher depth first), traced on change;
// screen rays.
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/Render.h"
#include "helpers/Recorder.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

struct Cameras : ::testing::Test {
    TestWorld t;
    TraceLog trace{t.world};
    Cameras() { installRender(t.world); }
    Camera& camera(const std::string& name, GameObject* parent = nullptr) {
        return t.world.createObject(name, parent).addComponent<Camera>();
    }
    std::vector<Json> switches() const { return trace.of("camera"); }
    static Json to(const char* path) { return Json{{"object", path ? Json(path) : Json(nullptr)}}; }
};

TEST_F(Cameras, TheMostRecentlyEnabledLiveCameraIsTheView) {
    auto& level = t.world.createObject("Level");
    Camera& main = camera("MainCamera", &level);
    Camera& cut = camera("CameraX", &level);
    cut.setEnabled(false);
    Camera& death = camera("DeathCam", &level);
    death.gameObject().setActive(false);
    t.frames(1);
    EXPECT_EQ(activeCamera(t.world), &main);

    cut.setEnabled(true);  // the disc's cut camera
    EXPECT_EQ(activeCamera(t.world), &cut);
    t.frames(1);
    cut.setEnabled(false);  // the kill switches to the enemy's own camera
    cut.gameObject().setActive(false);
    death.gameObject().setActive(true);
    t.frames(1);
    EXPECT_EQ(activeCamera(t.world), &death);
    main.gameObject().setActive(false);  // the main camera object off and on again: it is the newest
    main.gameObject().setActive(true);
    t.frames(1);
    EXPECT_EQ(activeCamera(t.world), &main);
    death.gameObject().setActive(false);
    t.frames(1);  // the view was already the main camera: no switch
    level.setActive(false);
    t.frames(1);
    EXPECT_EQ(activeCamera(t.world), nullptr);

    EXPECT_EQ(switches(), (std::vector<Json>{to("Level/MainCamera"), to("Level/CameraX"), to("Level/DeathCam"),
                                             to("Level/MainCamera"), to(nullptr)}));
}

TEST_F(Cameras, SwitchesWithinOneFrameTraceOnlyTheResultAndDepthOutranksRecency) {
    Camera& a = camera("A");
    Camera& b = camera("B");
    t.frames(1);
    b.setEnabled(false);
    b.setEnabled(true);  // back where it was by the end of the frame
    t.frames(1);
    a.depth = 1.0f;
    b.setEnabled(false);
    b.setEnabled(true);
    t.frames(1);
    EXPECT_EQ(activeCamera(t.world), &a);
    t.world.destroy(a.gameObject());
    t.world.destroy(b.gameObject());
    t.frames(1);
    EXPECT_EQ(switches(), (std::vector<Json>{to("B"), to("A"), to(nullptr)}));
}

TEST_F(Cameras, ScreenPointsBecomeRaysThroughTheView) {
    Camera& c = camera("Cam");
    c.fieldOfView = 90.0f;
    c.transform().setPosition(Vec3(0, 10, 0));
    c.transform().setEulerAngles(Vec3(0, 90, 0));  // looking along +X
    const float w = 200, h = 100;
    struct Case {
        Vec2 screen;
        Vec3 direction;
    } cases[] = {
        {{100, 50}, glm::normalize(Vec3(1, 0, 0))},
        {{100, 0}, glm::normalize(Vec3(1, 1, 0))},    // top edge: half the vertical field above
        {{100, 100}, glm::normalize(Vec3(1, -1, 0))},
        {{200, 50}, glm::normalize(Vec3(1, 0, -2))},  // right edge: aspect 2 widens the field
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << "," << k.screen.y);
        Ray r = c.screenPointToRay(k.screen, w, h);
        EXPECT_NEAR(glm::length(r.direction - k.direction), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(r.origin - Vec3(0, 10, 0), Vec3(1, 0, 0)), c.nearClip, 1e-4f);
    }
}

}  // namespace
}  // namespace st::test
