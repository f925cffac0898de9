// Root motion through physics: a character controller is moved (and held down) by its animator,
// so it runs at its state's speed, stops at walls, jumps and lands; a dynamic body gets its
// velocity from root motion only while a state has some.
#include "AnimationFixture.h"

#include "engine/physics/Physics.h"

namespace st::test {
namespace {

class RootMotionPhysicsTest : public AnimationTest {
protected:
    RootMotionPhysicsTest() {
        installPhysics(t.world);
        GameObject& ground = t.world.createObject("Ground");
        ground.transform().setPosition(Vec3(0, -0.5f, 0));
        ground.addComponent<BoxCollider>().setSize(Vec3(200, 1, 200));
    }
    // A capsule character 2 m tall standing on the ground (its origin 1 m up), facing +Z.
    GameObject& character(const std::string& name = "Giant", bool withBody = false) {
        GameObject& o = actor(name);
        o.transform().setPosition(Vec3(0, 1, 0));
        o.addComponent<CharacterController>();
        if (withBody) o.addComponent<RigidBody>();
        animate(o, "giant.json");
        return o;
    }
    GameObject& wall(float z) {
        GameObject& w = t.world.createObject("Wall");
        w.transform().setPosition(Vec3(0, 1, z));
        w.addComponent<BoxCollider>().setSize(Vec3(20, 4, 1));
        return w;
    }
};

TEST_F(RootMotionPhysicsTest, ACharacterRunsAtItsStatesSpeedOnTheGround) {
    GameObject& giant = character();
    auto* cc = giant.getComponent<CharacterController>();
    Animator* anim = giant.getComponent<Animator>();
    t.seconds(0.5);
    EXPECT_TRUE(cc->isGrounded());  // the animator's gravity keeps it pressed down
    const float standing = giant.transform().position().y;
    EXPECT_NEAR(standing, 1.0f, 0.1f);
    anim->setBool("Run", true);
    t.frames(1);
    t.seconds(1.0);
    EXPECT_NEAR(giant.transform().position().z, 8.0f, 0.05f);
    EXPECT_NEAR(giant.transform().position().y, standing, 0.02f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(RootMotionPhysicsTest, ARunningCharacterStopsAtAWall) {
    GameObject& giant = character();
    wall(5.0f);  // its near face at z = 4.5
    Animator* anim = giant.getComponent<Animator>();
    t.frames(10);
    anim->setBool("Run", true);
    t.seconds(2.0);
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_LT(giant.transform().position().z, 4.5f - 0.45f);
    EXPECT_GT(giant.transform().position().z, 3.5f);
}

TEST_F(RootMotionPhysicsTest, ACharacterJumpsAndLands) {
    GameObject& giant = character();
    auto* cc = giant.getComponent<CharacterController>();
    Animator* anim = giant.getComponent<Animator>();
    t.seconds(0.5);
    const float standing = giant.transform().position().y;
    anim->setBool("Jump", true);
    float highest = standing;
    bool leftGround = false;
    for (int i = 0; i < 90; ++i) {
        t.frames(1);
        highest = std::max(highest, giant.transform().position().y);
        leftGround = leftGround || !cc->isGrounded();
    }
    EXPECT_TRUE(leftGround);
    EXPECT_NEAR(highest - standing, 2.5f, 0.15f);  // 10 m/s up against 20 m/s²
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(giant.transform().position().y, standing, 0.05f);
    EXPECT_GT(giant.transform().position().z, 3.0f);  // 4 m/s forward during the jump
}

TEST_F(RootMotionPhysicsTest, WithAFallingBodyPhysicsOwnsTheFallAndFlightHoldsIt) {
    GameObject& giant = character("Giant", /*withBody=*/true);
    auto* cc = giant.getComponent<CharacterController>();
    auto* body = giant.getComponent<RigidBody>();
    Animator* anim = giant.getComponent<Animator>();
    t.seconds(0.5);
    const float standing = giant.transform().position().y;
    anim->setBool("Jump", true);
    float highest = standing;
    for (int i = 0; i < 60; ++i) {
        t.frames(1);
        highest = std::max(highest, giant.transform().position().y);
    }
    // 10 m/s up against the world's 9.81 m/s², not the controller's 20 as well.
    EXPECT_NEAR(highest - standing, 100.0f / (2.0f * 9.81f), 0.3f);
    // Flight holds the height with the body's gravity off, and gives it back afterwards.
    anim->setBool("Fly", true);
    t.frames(2);
    ASSERT_EQ(anim->currentStateName(), "Fly");
    EXPECT_FALSE(body->useGravity());
    const float flying = giant.transform().position().y;
    t.seconds(1.0);
    EXPECT_NEAR(giant.transform().position().y, flying, 0.05f);
    anim->setBool("Fly", false);
    anim->setBool("Jump", false);
    t.frames(2);  // the last flying update, then the first of the fall
    EXPECT_TRUE(body->useGravity());
    t.seconds(4.0);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(giant.transform().position().y, standing, 0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(RootMotionPhysicsTest, ACharacterAboveTheGroundFallsToIt) {
    GameObject& giant = character();
    giant.transform().setPosition(Vec3(0, 6, 0));
    t.seconds(1.5);
    EXPECT_TRUE(giant.getComponent<CharacterController>()->isGrounded());
    EXPECT_NEAR(giant.transform().position().y, 1.0f, 0.1f);
    EXPECT_EQ(giant.getComponent<Animator>()->currentStateName(), "Idle");
}

TEST_F(RootMotionPhysicsTest, ABodyRunsByVelocityOnlyWhileItsStateHasRootMotion) {
    GameObject& runner = actor("Runner");
    runner.transform().setPosition(Vec3(0, 1, 0));
    runner.addComponent<CapsuleCollider>();
    auto& body = runner.addComponent<RigidBody>();
    body.setFreezeRotation(true);
    Animator& anim = animate(runner, "giant.json");
    t.seconds(0.5);
    anim.setBool("Run", true);
    t.frames(1);
    t.seconds(1.0);
    EXPECT_NEAR(body.velocity().z, 8.0f, 0.01f);
    EXPECT_NEAR(runner.transform().position().z, 8.0f, 0.5f);
    anim.setBool("Run", false);
    t.frames(2);
    EXPECT_NEAR(body.velocity().z, 0.0f, 0.01f);
    // A push on a body whose state has no root motion is left to physics.
    body.addForce(Vec3(0, 0, 5), ForceMode::VelocityChange);
    t.seconds(0.1);
    EXPECT_GT(body.velocity().z, 4.0f);
}

}  // namespace
}  // namespace st::test
