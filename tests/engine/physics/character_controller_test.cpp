// The character controller: its ground test, sliding along walls, steps and slopes, gravity of
// simpleMove, and the capsule as a collider others meet (bodies, triggers, pushes).
#include "PhysicsFixture.h"

namespace st::test {
namespace {

struct ControllerScene : PhysicsScene {
    // A 2 m tall, 0.5 m radius capsule standing with its centre at `pos`.
    CharacterController& controller(const Vec3& pos, const std::string& name = "Man") {
        GameObject& o = object(name, pos);
        return o.addComponent<CharacterController>();
    }
    // Moves `n` frames of 1/60 s at a horizontal speed with simpleMove.
    void walk(CharacterController& cc, const Vec3& velocity, int n) {
        for (int i = 0; i < n; ++i) {
            world.frame(1.0f / 60.0f);
            cc.simpleMove(velocity);
        }
    }
    float feet(const CharacterController& cc) const { return cc.transform().position().y - 1.0f; }
};

struct ControllerTest : ControllerScene, ::testing::Test {};

TEST_F(ControllerTest, GroundTestReflectsTheLastMove) {
    ground();
    staticBox("Step", Vec3(0, 0.125f, 3), Vec3(4, 0.25f, 2));  // 0.25 m high, stepOffset is 0.3
    staticBox("Wall", Vec3(6, 0.5f, 0), Vec3(1, 1, 4));        // 1 m: too high to step
    CharacterController& cc = controller(Vec3(0, 1.5f, 0));
    EXPECT_FALSE(cc.move(Vec3(0, 0, 0.01f)) == CollisionFlags::Below);
    EXPECT_FALSE(cc.isGrounded()) << "in the air";

    walk(cc, Vec3(0), 40);  // falls 0.5 m and lands
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(feet(cc), 0.0f, 0.1f);

    // Flat ground: a sideways move without any downward part still stands on the ground.
    cc.move(Vec3(0.05f, 0, 0));
    EXPECT_TRUE(cc.isGrounded());

    // Onto the step: climbed, on the ground on top of it.
    walk(cc, Vec3(0, 0, 3), 60);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(feet(cc), 0.25f, 0.1f);
    EXPECT_GT(cc.transform().position().z, 2.5f);

    // A jump: rising, then at the apex (no vertical move), neither is on the ground.
    EXPECT_FALSE(any(cc.move(Vec3(0, 1.5f, 0)), CollisionFlags::Below));
    EXPECT_FALSE(cc.isGrounded());
    cc.move(Vec3(0.01f, 0, 0));
    EXPECT_FALSE(cc.isGrounded()) << "at the apex";
    cc.move(Vec3(0, -3, 0));
    EXPECT_TRUE(cc.isGrounded()) << "landed";
    EXPECT_TRUE(any(cc.collisionFlags(), CollisionFlags::Below));

    // A wall higher than the step offset stops it.
    cc.transform().setPosition(Vec3(4, 1.05f, 0));
    walk(cc, Vec3(3, 0, 0), 60);
    EXPECT_NEAR(cc.transform().position().x, 5.0f, 0.1f);
    EXPECT_TRUE(any(cc.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(ControllerTest, WalkingIntoAWallSlidesAlongIt) {
    ground();
    staticBox("Wall", Vec3(2, 1, 0), Vec3(1, 2, 40));  // its face at x = 1.5
    CharacterController& cc = controller(Vec3(0, 1.05f, 0));
    walk(cc, Vec3(0), 5);
    // Diagonally into the wall: x stops at the face, z carries on at the speed along the wall.
    walk(cc, Vec3(3, 0, 3), 60);
    const Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 0.1f);
    EXPECT_GT(p.z, 2.5f);
    EXPECT_TRUE(any(cc.collisionFlags(), CollisionFlags::Sides));
    EXPECT_NEAR(cc.velocity().z, 3.0f, 0.2f);
    EXPECT_NEAR(cc.velocity().x, 0.0f, 0.2f);
}

TEST_F(ControllerTest, SlopesUpToTheLimitAreClimbed) {
    for (float degrees : {30.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        PhysicsScene s;
        s.ground();
        // A ramp rising towards +z, its foot at z = 2.
        GameObject& ramp = s.object("Ramp", Vec3(0, 0, 0));
        const float rad = glm::radians(degrees);
        ramp.transform().setRotation(quatFromEuler(Vec3(-degrees, 0, 0)));
        ramp.transform().setPosition(Vec3(0, 5 * std::sin(rad) - 0.5f * std::cos(rad), 2 + 5 * std::cos(rad) + 0.5f * std::sin(rad)));
        s.box(ramp, Vec3(4, 1, 10));
        GameObject& o = s.object("Man", Vec3(0, 1.05f, 0));
        auto& cc = o.addComponent<CharacterController>();
        for (int i = 0; i < 150; ++i) {
            s.world.frame(1.0f / 60.0f);
            cc.simpleMove(Vec3(0, 0, 3));
        }
        const float climbed = o.transform().position().y - 1.0f;
        if (degrees < cc.slopeLimit())
            EXPECT_GT(climbed, 2.0f);
        else
            EXPECT_LT(climbed, 0.35f);
    }
}

TEST_F(ControllerTest, AControllerPlacedOnTheGroundKnowsItFromItsFirstFrame) {
    ground();
    CharacterController& standing = controller(Vec3(0, 1.02f, 0), "Standing");
    CharacterController& floating = controller(Vec3(3, 4.0f, 0), "Floating");
    world.frame(1.0f / 60.0f);  // shorter than a physics step: no step has run yet
    EXPECT_TRUE(standing.isGrounded());
    EXPECT_FALSE(floating.isGrounded());
}

TEST_F(ControllerTest, CodeMovingTheObjectRetestsTheGround) {
    ground();
    CharacterController& cc = controller(Vec3(0, 1.05f, 0));
    walk(cc, Vec3(0), 5);
    ASSERT_TRUE(cc.isGrounded());
    // Stepped by its transform (as a soldier is): off the edge of the world, then back.
    cc.transform().setPosition(Vec3(80, 1.05f, 0));
    steps(1);
    EXPECT_FALSE(cc.isGrounded());
    cc.transform().setPosition(Vec3(10, 1.05f, 0));
    steps(1);
    EXPECT_TRUE(cc.isGrounded());
}

// A controller moved by its body rests without moving while it stands; what it stood on may go
// from under it meanwhile (a bullet it came down on, a prop that burst), and then it falls.
TEST_F(ControllerTest, AControllerAtRestFallsWhenWhatItStoodOnGoes) {
    struct Case {
        const char* name;
        std::function<void(ControllerScene&, GameObject&)> takeAway;
    };
    const Case cases[] = {
        {"destroyed", [](ControllerScene& s, GameObject& o) { s.world.destroy(o); }},
        {"deactivated", [](ControllerScene&, GameObject& o) { o.setActive(false); }},
        {"its collider disabled", [](ControllerScene&, GameObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); }},
        {"moved away by code", [](ControllerScene&, GameObject& o) { o.transform().setPosition(Vec3(30, 2.7f, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerScene t;
        t.ground();
        GameObject& crate = t.staticBox("Crate", Vec3(0, 2.7f, 0), Vec3(2, 0.2f, 2));  // its top 2.8 m up
        CharacterController& cc = t.controller(Vec3(0, 3.85f, 0), "Giant");
        t.body(cc.gameObject());
        t.steps(20);
        ASSERT_TRUE(cc.isGrounded());
        ASSERT_NEAR(t.feet(cc), 2.8f, 0.15f);
        t.steps(5);
        ASSERT_EQ(cc.gameObject().getComponent<RigidBody>()->velocity(), Vec3(0.0f)) << "at rest";

        c.takeAway(t, crate);
        t.steps(2);
        EXPECT_FALSE(cc.isGrounded()) << "nothing under it any more";
        t.steps(60);
        EXPECT_TRUE(cc.isGrounded());
        EXPECT_NEAR(t.feet(cc), 0.0f, 0.15f) << "down on the street";
    }
}

TEST_F(ControllerTest, TheCapsuleIsAColliderOthersMeet) {
    ground();
    CharacterController& cc = controller(Vec3(0, 1.05f, 0), "Giant");
    cc.gameObject().setTag("Player");
    log(cc.gameObject(), "Giant");
    // A bullet flying at the giant.
    GameObject& bullet = object("Bullet", Vec3(-5, 1.2f, 0));
    bullet.addComponent<SphereCollider>().setRadius(0.1f);
    RigidBody& rb = body(bullet, 0.1f);
    rb.setUseGravity(false);
    rb.setVelocity(Vec3(40, 0, 0));
    log(bullet, "Bullet");
    // A mission volume ahead of it.
    GameObject& zone = staticBox("Zone", Vec3(0, 1, 5), Vec3(2, 2, 2), true);
    log(zone, "Zone");
    steps(10);
    EXPECT_EQ(count("Giant.collisionEnter(Bullet)"), 1);
    EXPECT_EQ(count("Bullet.collisionEnter(Giant)"), 1);
    EXPECT_LT(rb.velocity().x, 0.0f) << "bounced off";
    EXPECT_NEAR(cc.transform().position().x, 0.0f, 1e-4f) << "the bullet does not move the controller";

    walk(cc, Vec3(0, 0, 5), 60);
    EXPECT_EQ(count("Zone.triggerEnter(Giant)"), 1);
    EXPECT_GT(count("Zone.triggerStay(Giant)"), 10);
}

TEST_F(ControllerTest, CollidersOnTheControllersObjectRideAlongAndDoNotBlockIt) {
    ground();
    CharacterController& cc = controller(Vec3(0, 1.05f, 0), "Giant");
    GameObject& fist = object("Fist", Vec3(0.6f, 0, 0.4f), &cc.gameObject());
    box(fist, Vec3(0.5f), true);
    log(fist, "Fist");
    GameObject& armour = object("Armour", Vec3(0, 0, 0.3f), &cc.gameObject());
    box(armour, Vec3(1.2f, 1.5f, 0.5f));
    GameObject& enemyHitBox = staticBox("EnemyBlows", Vec3(0.6f, 1, 6), Vec3(1), true);
    body(enemyHitBox).setKinematic(true);
    walk(cc, Vec3(0, 0, 4), 90);
    EXPECT_GT(cc.transform().position().z, 5.5f) << "its own colliders do not stop it";
    EXPECT_EQ(count("Fist.triggerEnter(EnemyBlows)"), 1) << "trigger pair with a body on the other side";
    EXPECT_EQ(only({"Fist.triggerEnter(Giant)", "Fist.triggerEnter(Armour)"}).size(), 0u);
}

TEST_F(ControllerTest, ABodyBesideTheControllerPushesIt) {
    ground();
    staticBox("Wall", Vec3(0, 1, 3), Vec3(10, 2, 1));  // its face at z = 2.5
    CharacterController& cc = controller(Vec3(0, 1.05f, 0), "Giant");
    RigidBody& rb = cc.gameObject().addComponent<RigidBody>();
    rb.setMass(2.0f);
    walk(cc, Vec3(0), 10);
    ASSERT_TRUE(cc.isGrounded());
    // A push of 100 N for one step: 1 m/s for a 2 kg body, spent by the controller's mover.
    rb.addForce(Vec3(100, 0, 0));
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(cc.transform().position().x, 0.02f, 1e-3f);
    steps(49);
    EXPECT_NEAR(cc.transform().position().x, 1.0f, 0.02f);
    // A push into the wall is stopped by it.
    rb.setVelocity(Vec3(0));
    rb.addForce(Vec3(0, 0, 1000));
    steps(50);
    EXPECT_NEAR(cc.transform().position().z, 2.0f, 0.1f);
    EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-3f);
    // Thrown up, its body's gravity brings it down; a downward push on the ground does nothing.
    rb.addForce(Vec3(0, 5, 0), ForceMode::VelocityChange);
    steps(10);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_GT(feet(cc), 0.5f);
    steps(60);
    EXPECT_TRUE(cc.isGrounded());
    const float y = cc.transform().position().y;
    rb.addForce(Vec3(0, -100, 0));
    steps(5);
    EXPECT_NEAR(cc.transform().position().y, y, 0.02f);
    EXPECT_TRUE(cc.isGrounded());
    // A kinematic body collects nothing.
    rb.setKinematic(true);
    rb.addForce(Vec3(1000, 0, 0));
    steps(5);
    EXPECT_NEAR(cc.transform().position().x, 1.0f, 0.05f);
}

// A capsule that stands still keeps the bodies touching it awake, as a moving one does (Bullet
// wakes what an awake kinematic solid touches): a crate against a standing man, or against a
// solid on his child, never falls asleep, while one alone on the ground does; a body that comes
// to a still capsule is met and reported.
TEST_F(ControllerTest, AStandingCapsuleKeepsWhatTouchesItAwake) {
    ground();
    CharacterController& man = controller(Vec3(0, 1.0f, 0));
    log(man.gameObject(), "Man");
    GameObject& pack = object("Pack", Vec3(0, 0, -0.9f), &man.gameObject());
    box(pack, Vec3(0.6f));
    GameObject& leaning = dynamicBox("Leaning", Vec3(1.0f, 0.5f, 0));   // against the capsule
    GameObject& behind = dynamicBox("Behind", Vec3(0, 0.5f, -1.7f));    // against the pack
    GameObject& alone = dynamicBox("Alone", Vec3(8, 0.5f, 0));
    steps(300);  // six seconds: resting bodies fall asleep after two
    EXPECT_TRUE(alone.getComponent<RigidBody>()->isSleeping());
    EXPECT_FALSE(leaning.getComponent<RigidBody>()->isSleeping());
    EXPECT_FALSE(behind.getComponent<RigidBody>()->isSleeping());

    journal.clear();
    GameObject& ball = object("Ball", Vec3(-3, 1.0f, 0));
    ball.addComponent<SphereCollider>().setRadius(0.25f);
    RigidBody& rb = body(ball);
    rb.setUseGravity(false);
    rb.setVelocity(Vec3(6, 0, 0));
    steps(30);
    EXPECT_EQ(count("Man.collisionEnter(Ball)"), 1);
    EXPECT_LT(ball.transform().position().x, -0.5f) << "the ball bounced off the capsule";
}

}  // namespace
}  // namespace st::test
