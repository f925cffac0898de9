// The gameplay camera in the shipped levels' streets: the giant is placed along the streets
// facing down them, the camera settles, and what the view holds is read with rays through the
// screen: the giant and the street ahead in view and not behind a building, little of the screen
// taken by a wall close to the camera, and a soldier ahead large enough to read.
#include "ContentWorld.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "game/content/ThirdPersonCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace st::game::test {
namespace {

constexpr float kScreenW = 1280.0f, kScreenH = 720.0f;
constexpr uint32_t kBuildings = 1;  // the Default layer

struct View {
    bool giantSeen = false, aheadSeen = false;  // the giant whole (feet to chest), 20 m ahead
    float sideWall = 0.0f;   // the larger share of the left or the right third of the screen on a
                             // building within 20 m of the camera
    float soldierPx = 0.0f;  // height on screen of a soldier 12 m ahead of the giant
};

struct Street {
    ContentWorld cw;
    PhysicsSystem* physics = nullptr;
    GameObject* giant = nullptr;
    Camera* camera = nullptr;
    ThirdPersonCamera* follow = nullptr;

    explicit Street(const std::string& level) {
        EXPECT_TRUE(cw.load(level));
        cw.frames(2);
        physics = physicsOf(cw.world);
        giant = cw.world.find("Level/Giant");
        camera = activeCamera(cw.world);
        follow = camera ? camera->gameObject().getComponent<ThirdPersonCamera>() : nullptr;
    }
    bool free(const Vec3& p, float radius) const {
        return physics->overlapSphere(p + Vec3(0, radius + 0.5f, 0), radius, kBuildings).empty();
    }
    bool clear(const Vec3& from, const Vec3& to) const {
        const Vec3 d = to - from;
        return !physics->raycast(from, glm::normalize(d), glm::length(d) - 0.3f, kBuildings, nullptr);
    }
    // Screen position (pixels, y down) of a world point; false behind the camera.
    bool project(const Vec3& p, Vec2& out) const {
        const Transform& t = camera->transform();
        const Vec3 local = glm::inverse(t.rotation()) * (p - t.position());
        if (local.z <= 0.1f) return false;
        const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        const float nx = local.x / (local.z * tanHalf * (kScreenW / kScreenH)), ny = local.y / (local.z * tanHalf);
        out = Vec2((nx + 1.0f) * 0.5f * kScreenW, (1.0f - ny) * 0.5f * kScreenH);
        return true;
    }
    bool inView(const Vec3& p) const {
        Vec2 s;
        return project(p, s) && s.x >= 0 && s.x <= kScreenW && s.y >= 0 && s.y <= kScreenH;
    }

    View look(const Vec3& at, float yaw) {
        giant->transform().setPosition(at);
        giant->transform().setEulerAngles(Vec3(0, yaw, 0));
        follow->snap();
        View v;
        const Vec3 eye = camera->transform().position();
        const Vec3 chest = at + Vec3(0, 4.5f, 0);
        v.giantSeen = inView(chest) && inView(at - giant->transform().forward()) && clear(eye, chest);
        const Vec3 ahead = at + giant->transform().forward() * 20.0f + Vec3(0, 1, 0);
        v.aheadSeen = inView(ahead) && clear(eye, ahead);
        int n = 0, left = 0, right = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 30; ++x) {
                const Ray r = camera->screenPointToRay(Vec2((x + 0.5f) * kScreenW / 30, (y + 0.5f) * kScreenH / 18), kScreenW, kScreenH);
                ++n;
                const bool hit = physics->raycast(r.origin, r.direction, 20.0f, kBuildings, nullptr);
                left += hit && x < 10;
                right += hit && x >= 20;
            }
        v.sideWall = static_cast<float>(std::max(left, right)) / (n / 3.0f);
        const Vec3 soldier = at + giant->transform().forward() * 12.0f;
        Vec2 feet, head;
        if (project(soldier, feet) && project(soldier + Vec3(0, 1.8f, 0), head)) v.soldierPx = feet.y - head.y;
        return v;
    }
};

// Poses along every street of a level (the giant's width from the buildings, 20 m clear ahead
// and 10 m behind), facing down the street each way. Before the camera kept its room from the
// walls and narrowed its view, one side of the screen was more than 60% a wall within 20 m in
// a fifth of these poses and a soldier 12 m ahead stood about 21 pixels tall. (The giant still
// hides a soldier right in front of its feet from this height, as it did.)
TEST(GameplayCamera, AlongTheStreetsTheGiantAndTheWayAheadShowAndWallsStayAside) {
    for (const char* level : {"Level1", "Level8"}) {
        SCOPED_TRACE(level);
        Street s(level);
        ASSERT_NE(s.follow, nullptr);
        int poses = 0, giant = 0, ahead = 0, walled = 0;
        float soldier = 1e9f;
        for (float x = -150; x <= 150; x += 6)
            for (float z = -150; z <= 150; z += 6)
                for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
                    const Vec3 at(x, 0, z);
                    const float r = glm::radians(yaw);
                    const Vec3 fwd(std::sin(r), 0, std::cos(r));
                    if (!s.free(at, 2.6f) || !s.free(at + fwd * 20.0f, 2.6f) || !s.free(at - fwd * 10.0f, 2.6f)) continue;
                    if (!s.physics->raycast(at + Vec3(0, 1, 0), Vec3(0, -1, 0), 3.0f, 0xffffffffu, nullptr)) continue;  // off the map
                    const View v = s.look(at, yaw);
                    ++poses;
                    giant += v.giantSeen;
                    ahead += v.aheadSeen;
                    walled += v.sideWall > 0.6f;
                    soldier = std::min(soldier, v.soldierPx);
                }
        ASSERT_GT(poses, 500);
        EXPECT_GE(giant, poses * 98 / 100);
        EXPECT_GE(ahead, poses * 98 / 100);
        EXPECT_LT(walled, poses / 20) << "a wall fills a side of the view";
        EXPECT_GT(soldier, 28.0f);
    }
}

}  // namespace
}  // namespace st::game::test
