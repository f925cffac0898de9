// Civilians: the wander (the first heading a whole degree, each choice within the turn limit, the
// turn a fraction of the remaining difference each frame, the walk along the facing) and the
// knock-over (which blows and which kind of contact fell a civilian, the shove along the
// player's facing, the civilian gone exactly 2 s after the first blow).
#include "MissionsFixture.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "game/missions/Civilians.h"

#include <cmath>

namespace st::game::test {
namespace {

struct Pedestrian {
    GameObject* object;
    CivilianScript* script;
};

Pedestrian pedestrian(MissionsWorld& w, float maxHeadingChange, float interval = 1.0f) {
    auto o = GameObject::create("Civilian");
    o->transform().setPosition(Vec3(0, 1.1f, 0));
    o->addComponent<CharacterController>();
    auto& c = o->addComponent<CivilianScript>();
    c.maxHeadingChange = maxHeadingChange;
    c.directionChangeInterval = interval;
    GameObject& placed = w.world.attach(o);
    return {&placed, &c};
}

float yaw(const GameObject& o) { return o.transform().eulerAngles().y; }

TEST(Civilians, WanderWithinTheTurnLimitAlongTheirFacing) {
    MissionsWorld w;
    w.box("Street", Vec3(0, -0.5f, 0), Vec3(400, 1, 400), false);
    std::vector<Pedestrian> people;
    for (int k = 0; k < 6; ++k) people.push_back(pedestrian(w, 30.0f));
    for (const Pedestrian& p : people) {
        // The first heading is a whole degree, and the civilian faces it from the start.
        const float first = yaw(*p.object);
        EXPECT_EQ(first, std::floor(first));
        EXPECT_GE(first, 0.0f);
        EXPECT_LT(first, 360.0f);
    }
    for (int second = 0; second < 20; ++second) {
        std::vector<float> before;
        for (const Pedestrian& p : people) before.push_back(p.script->currentHeading());
        w.seconds(1.0);
        for (size_t k = 0; k < people.size(); ++k) {
            const float h = people[k].script->currentHeading();
            EXPECT_LE(std::abs(h - before[k]), 30.0f + 1e-3f);
            EXPECT_GE(h, 0.0f);
            EXPECT_LE(h, 360.0f);
        }
    }
    // One frame turns by the frame's share of what is left, and the walk follows the facing.
    const Pedestrian& p = people[0];
    const float target = p.script->currentHeading();
    const float now = yaw(*p.object);
    const Vec3 at = p.object->transform().position();
    w.frames(1);
    EXPECT_NEAR(yaw(*p.object), now + (target - now) / 60.0f, 0.05f);
    const Vec3 moved = p.object->transform().position() - at;
    EXPECT_NEAR(std::hypot(moved.x, moved.z), 5.0f / 60.0f, 0.01f);
    const float rad = glm::radians(yaw(*p.object));
    EXPECT_NEAR(moved.x / std::hypot(moved.x, moved.z), std::sin(rad), 0.05f);
}

TEST(Civilians, HeadingChoicesStopAtZeroAndThreeSixtyAndAZeroLimitKeepsTheFirst) {
    MissionsWorld w;
    Pedestrian wide = pedestrian(w, 400.0f);
    Pedestrian fixed = pedestrian(w, 0.0f);
    const float first = fixed.script->currentHeading();
    for (int k = 0; k < 50; ++k) {
        wide.script->NewHeadingRoutine();
        EXPECT_GE(wide.script->currentHeading(), 0.0f);
        EXPECT_LE(wide.script->currentHeading(), 360.0f);
    }
    w.seconds(5.0);
    EXPECT_EQ(fixed.script->currentHeading(), first);
}

TEST(Civilians, ATurnFactorOfOneOrMoreLandsOnTheHeadingInOneFrame) {
    MissionsWorld w;
    Pedestrian p = pedestrian(w, 30.0f, 60.0f);  // frame time × 60 = 1
    w.frames(1);
    EXPECT_NEAR(yaw(*p.object), p.script->currentHeading(), 1e-3f);
}

TEST(Civilians, FallForTheHumanFormsBlowsAndADiscButNotForTheGiantsOrTheEnemies) {
    struct Case {
        const char* tag;
        bool trigger;  // a trigger volume entering (else a solid contact)
        bool falls;
    };
    const Case cases[] = {
        {"HPunch", true, true},  {"HKick", true, true},   {"Spinner", false, true},
        {"Spinner", true, false}, {"Punch", true, false},  {"Kick", true, false},
        {"EPunch", true, false},  {"EKick", true, false},  {"HPunch", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " volume" : " contact"));
        MissionsWorld w;
        GameObject& player = w.object("Giant", true, "Player");
        player.transform().setEulerAngles(Vec3(0, 90, 0));  // facing +X
        auto made = GameObject::create("Civilian");
        made->transform().setPosition(Vec3(0, 5, 0));
        auto& body = made->addComponent<RigidBody>();
        body.setUseGravity(false);
        made->addComponent<BoxCollider>();
        auto& impact = made->addComponent<CivilianForceImpact>();
        GameObject& civilian = w.world.attach(made);
        w.frames(1);
        ASSERT_EQ(impact.target.get(), &player);
        GameObject& striker = w.box("Striker", Vec3(0, 50, 50), Vec3(1, 1, 1), c.trigger, c.tag);
        const double t0 = w.world.time();
        if (c.trigger) {
            impact.onTriggerEnter(*striker.getComponent<BoxCollider>());
        } else {
            Collision hit;
            hit.gameObject = &striker;
            impact.onCollisionEnter(hit);
        }
        w.frames(2);
        if (!c.falls) {
            EXPECT_EQ(body.velocity(), Vec3(0.0f));
            w.seconds(3.0);
            EXPECT_TRUE(civilian.activeSelf());
            continue;
        }
        // Shoved the way the player looks (+X), not up or sideways.
        EXPECT_GT(body.velocity().x, 0.0f);
        EXPECT_NEAR(body.velocity().z, 0.0f, 1e-4f);
        // A second blow a second later does not keep it longer.
        w.seconds(1.0);
        impact.onTriggerEnter(*w.box("Second", Vec3(0, 5, 0), Vec3(1, 1, 1), true, "HKick").getComponent<BoxCollider>());
        w.until(t0 + 1.95);
        EXPECT_TRUE(civilian.activeSelf());
        w.until(t0 + 2.05);
        EXPECT_FALSE(civilian.activeSelf());
    }
}

}  // namespace
}  // namespace st::game::test
