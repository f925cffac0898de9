// Rigid bodies: pushes in each force mode, gravity, drag, kinematic bodies, freezing, and the
// object's transform following the simulation (and code placing a body).
#include "PhysicsFixture.h"

namespace st::test {
namespace {

// Sets up boxes, pushes or places them through code, advances the simulation by fixed steps of
// 0.02 s and compares velocity and position with values worked out by hand. Gravity is switched
// off where it would blur the result. Pushes take effect only when a step runs, so each test calls
// steps() before reading their outcome. Later tests cover kinematic platforms, frozen rotation and
// sleeping.
struct RigidBodyTest : PhysicsScene, ::testing::Test {
    // A free-floating 1 m box of the given mass, far from anything.
    RigidBody& floating(float mass) {
        GameObject& o = dynamicBox("Box", Vec3(0, 50, 0), Vec3(1), mass);
        RigidBody& b = *o.getComponent<RigidBody>();
        b.setUseGravity(false);
        return b;
    }
};

TEST_F(RigidBodyTest, OnePushChangesTheVelocityByItsMode) {
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 push;
        Vec3 expected;  // velocity after one step
    };
    // Force and Acceleration are scaled by the step, Force and Impulse divided by the mass. In the
    // second case -100 × 0.02 / 0.5 gives -4 and 30 × 0.02 / 0.5 gives 1.2; in the last, 50 × 0.02
    // gives 1 whatever the mass.
    const Case cases[] = {
        {ForceMode::Force, 4.0f, Vec3(100, 0, 0), Vec3(100 * 0.02f / 4, 0, 0)},  // F × 0.02 / m
        {ForceMode::Force, 0.5f, Vec3(0, -100, 30), Vec3(0, -4, 1.2f)},
        {ForceMode::Impulse, 4.0f, Vec3(8, 0, 0), Vec3(2, 0, 0)},
        {ForceMode::VelocityChange, 4.0f, Vec3(3, 0, 0), Vec3(3, 0, 0)},
        {ForceMode::Acceleration, 4.0f, Vec3(50, 0, 0), Vec3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A fresh scene per case keeps earlier boxes, which would start at the same place, out of
        // the way.
        PhysicsScene s;
        GameObject& o = s.dynamicBox("Box", Vec3(0, 50, 0), Vec3(1), c.mass);
        RigidBody& b = *o.getComponent<RigidBody>();
        b.setUseGravity(false);
        b.addForce(c.push, c.mode);
        EXPECT_EQ(b.velocity(), Vec3(0.0f)) << "applied at the next step, not at once";
        s.steps(1);
        EXPECT_NEAR(glm::length(b.velocity() - c.expected), 0.0f, 1e-4f);
        // It acts for one step only.
        s.steps(3);
        EXPECT_NEAR(glm::length(b.velocity() - c.expected), 0.0f, 1e-4f);
    }
}

TEST_F(RigidBodyTest, PushesAddUpUntilTheStepAndActRightAfterASpawn) {
    auto original = GameObject::create("Disc");
    original->addComponent<SphereCollider>();
    original->addComponent<RigidBody>().setMass(2.0f);
    GameObject* disc = world.spawn(*original, Vec3(0, 50, 0), kIdentity);
    RigidBody& b = *disc->getComponent<RigidBody>();
    b.setUseGravity(false);
    b.addForce(Vec3(0, 0, 100));
    b.addForce(Vec3(0, 0, 100));
    b.addForce(Vec3(0, 0, 2), ForceMode::Impulse);
    steps(1);
    // The two forces add 4 and the impulse 2, so 6 over a mass of 2 gives 3 m/s.
    EXPECT_NEAR(b.velocity().z, (2 * 100 * 0.02f + 2) / 2.0f, 1e-4f);
    // The position moves by the new velocity, 3 × 0.02 = 0.06 m, in the same step.
    EXPECT_NEAR(disc->transform().position().z, b.velocity().z * 0.02f, 1e-4f);
}

TEST_F(RigidBodyTest, GravityDragAndTheTransformFollowing) {
    GameObject& o = dynamicBox("Box", Vec3(0, 50, 0));
    RigidBody& b = *o.getComponent<RigidBody>();
    steps(50);  // one second of free fall
    EXPECT_NEAR(b.velocity().y, -9.81f, 1e-3f);
    // Velocity is updated before position, so step n falls n × 9.81 × 0.0004 m. Over 50 steps n
    // adds up to 51 × 50 / 2 = 1275, a fall of about 5.0 m rather than the 4.905 m of the
    // continuous formula.
    EXPECT_NEAR(o.transform().position().y, 50.0f - 0.5f * 9.81f * 51 * 50 * 0.0004f, 1e-2f);
    EXPECT_NEAR(b.position().y, o.transform().position().y, 1e-5f);

    b.setUseGravity(false);
    b.setDrag(1.0f);
    b.setVelocity(Vec3(10, 0, 0));
    steps(1);
    EXPECT_NEAR(b.velocity().x, 10 * 0.98f, 1e-3f);  // velocity × (1 − drag × step)
    steps(49);
    // Drag multiplies the speed by 0.98 at every step, so 50 steps leave about 3.64 m/s.
    EXPECT_NEAR(b.velocity().x, 10 * std::pow(0.98f, 50.0f), 1e-2f);
}

TEST_F(RigidBodyTest, CodePlacingABodyTeleportsIt) {
    RigidBody& b = floating(1.0f);
    b.setVelocity(Vec3(1, 0, 0));
    steps(1);
    b.transform().setPosition(Vec3(0, 20, 0));
    steps(1);
    // The first step had already moved the box to 0.02. Without the teleport resetting x to 0,
    // this would read 0.04.
    EXPECT_NEAR(b.transform().position().x, 0.02f, 1e-4f);  // from x = 0, one step at 1 m/s
    EXPECT_NEAR(b.transform().position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-4f) << "keeps its velocity";
    b.movePosition(Vec3(5, 5, 5));
    steps(1);
    // The step after the move still adds its own 0.02 m along x.
    EXPECT_NEAR(glm::length(b.position() - Vec3(5.02f, 5, 5)), 0.0f, 1e-3f);
}

TEST_F(RigidBodyTest, KinematicBodiesIgnorePushesAndCarryBodies) {
    ground();
    GameObject& platform = staticBox("Platform", Vec3(0, 1, 0), Vec3(4, 0.5f, 4));
    RigidBody& pb = body(platform);
    pb.setKinematic(true);
    // The push must leave no trace: the platform's height is checked after 20 steps.
    pb.addForce(Vec3(0, 1000, 0));
    GameObject& crate = dynamicBox("Crate", Vec3(0, 1.76f, 0));
    log(crate, "Crate");
    steps(20);
    EXPECT_NEAR(platform.transform().position().y, 1.0f, 1e-5f);
    // The platform's top is at 1.25, so the 1 m crate rests with its centre at 1.75, just below
    // where it starts.
    EXPECT_NEAR(crate.transform().position().y, 1.75f, 0.03f);
    // Lifting the platform by code lifts the crate on it, and the crate stays in contact.
    for (int i = 0; i < 25; ++i) {
        platform.transform().translate(Vec3(0, 0.02f, 0), Space::World);
        // Stepping after each 0.02 m lift makes the platform rise steadily at 1 m/s, 0.5 m in all,
        // instead of jumping into the crate.
        steps(1);
    }
    EXPECT_NEAR(platform.transform().position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(crate.transform().position().y, 2.25f, 0.05f);
    EXPECT_EQ(count("Crate.collisionExit(Platform)"), 0);
}

TEST_F(RigidBodyTest, FrozenRotationStaysPut) {
    // The unfrozen run proves that the torque really turns the box; otherwise the frozen run could
    // pass with a push that does nothing.
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        PhysicsScene s;
        GameObject& o = s.dynamicBox("Box", Vec3(0, 50, 0));
        RigidBody& b = *o.getComponent<RigidBody>();
        b.setUseGravity(false);
        b.setFreezeRotation(frozen);
        b.addTorque(Vec3(0, 10, 0), ForceMode::Impulse);
        s.steps(10);
        EXPECT_EQ(glm::length(b.angularVelocity()) < 1e-4f, frozen);
        EXPECT_EQ(std::abs(o.transform().eulerAngles().y) < 1e-3f, frozen);
    }
}

TEST_F(RigidBodyTest, SleepAndWake) {
    ground();
    GameObject& o = dynamicBox("Crate", Vec3(0, 0.5f, 0));
    RigidBody& b = *o.getComponent<RigidBody>();
    steps(2);
    EXPECT_FALSE(b.isSleeping());
    b.sleep();
    // Both sleep() and wakeUp() show at once, with no step between.
    EXPECT_TRUE(b.isSleeping());
    b.wakeUp();
    EXPECT_FALSE(b.isSleeping());
    // This is four seconds of rest, well over the time a still body needs to fall asleep.
    steps(200);
    EXPECT_TRUE(b.isSleeping()) << "a resting body falls asleep by itself";
    b.addForce(Vec3(0, 0, 10), ForceMode::VelocityChange);
    steps(1);
    EXPECT_FALSE(b.isSleeping()) << "a push wakes it";
}

}  // namespace
}  // namespace st::test
