// Solid contacts: begin, continue and end; what the Collision tells; who hears of it; and
// callbacks that deactivate or destroy objects while the step's events are being delivered.
#include "PhysicsFixture.h"

namespace st::test {
namespace {

struct CollisionTest : PhysicsScene, ::testing::Test {};

TEST_F(CollisionTest, BeginContinueEnd) {
    GameObject& floor = ground();
    log(floor, "Ground");
    GameObject& crate = dynamicBox("Crate", Vec3(0, 2, 0), Vec3(1), 2.0f);
    ContactLog& crateLog = log(crate, "Crate");
    steps(60);  // falls 1.5 m in about 0.55 s, then rests
    EXPECT_EQ(count("Crate.collisionEnter(Ground)"), 1);
    EXPECT_EQ(count("Ground.collisionEnter(Crate)"), 1);
    EXPECT_GT(count("Crate.collisionStay(Ground)"), 25);
    EXPECT_EQ(count("Crate.collisionStay(Ground)"), count("Ground.collisionStay(Crate)"));
    EXPECT_EQ(count("Crate.collisionExit(Ground)"), 0);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);

    // What the crate was told: the other side, and points whose normal points from the ground
    // up into the crate.
    const Collision& c = crateLog.lastCollision;
    EXPECT_EQ(c.gameObject, &floor);
    EXPECT_EQ(c.collider, floor.getComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.thisCollider, crate.getComponent<BoxCollider>());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_LT(std::abs(p.point.x), 0.55f);
    }

    // Lifted off: the contact ends once on each side.
    journal.clear();
    crate.getComponent<RigidBody>()->setVelocity(Vec3(0, 5, 0));
    steps(10);
    EXPECT_EQ(count("Crate.collisionExit(Ground)"), 1);
    EXPECT_EQ(count("Ground.collisionExit(Crate)"), 1);
}

// A body that comes to rest goes to sleep; the contact it sleeps in does not end: one begin, a
// stay on every step, no end, for ten seconds of sleep. Whatever its mass, shape or drop.
TEST_F(CollisionTest, ABodyAsleepOnTheGroundKeepsItsContact) {
    struct Case {
        const char* name;
        float mass, drop;
        bool sphere, freezeRotation;
    } cases[] = {
        {"box", 1.0f, 0.5f, false, false},
        {"heavy box", 80.0f, 2.0f, false, false},
        {"box, rotation frozen", 1.0f, 0.0f, false, true},
        {"ball", 1.0f, 1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        GameObject& floor = scene.ground();
        scene.log(floor, "Ground");
        GameObject& o = scene.object("Body", Vec3(0, 0.5f + c.drop, 0));
        if (c.sphere) o.addComponent<SphereCollider>().setRadius(0.5f);
        else scene.box(o, Vec3(1));
        RigidBody& b = scene.body(o, c.mass);
        b.setFreezeRotation(c.freezeRotation);
        scene.log(o, "Body");
        int asleepFor = 0;
        for (int i = 0; i < 3000 && asleepFor < 500; ++i) {
            scene.steps(1);
            asleepFor = b.isSleeping() ? asleepFor + 1 : 0;
        }
        ASSERT_EQ(asleepFor, 500) << "the body did not sleep for ten seconds";
        EXPECT_EQ(scene.count("Body.collisionEnter(Ground)"), 1);
        EXPECT_EQ(scene.count("Ground.collisionEnter(Body)"), 1);
        EXPECT_EQ(scene.count("Body.collisionExit(Ground)"), 0);
        EXPECT_EQ(scene.count("Ground.collisionExit(Body)"), 0);
        scene.journal.clear();
        scene.steps(1);
        EXPECT_EQ(scene.journal, (Journal{"Ground.collisionStay(Body)", "Body.collisionStay(Ground)"}));
    }
}

TEST_F(CollisionTest, ImpactTellsTheRelativeVelocity) {
    ground();
    GameObject& ball = object("Ball", Vec3(0, 5, 0));
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    body(ball);
    ContactLog& l = log(ball, "Ball");
    Vec3 atImpact{0.0f};
    l.onEvent = [&](const char* what, GameObject&) {
        if (std::string(what) == "collisionEnter") atImpact = l.lastCollision.relativeVelocity;
    };
    steps(80);
    ASSERT_EQ(count("Ball.collisionEnter(Ground)"), 1);
    // Falling 4.5 m: about 9.4 m/s; the ground is still, so it approaches the ball upwards.
    EXPECT_NEAR(atImpact.y, 9.4f, 0.5f);
}

TEST_F(CollisionTest, ChildColliderOfABodyTellsTheChildAndTheBody) {
    GameObject& floor = ground();
    log(floor, "Ground");
    GameObject& cart = object("Cart", Vec3(0, 1, 0));
    body(cart, 5.0f);
    log(cart, "Cart");
    GameObject& wheelL = object("WheelL", Vec3(-1, -0.5f, 0), &cart);
    wheelL.addComponent<SphereCollider>().setRadius(0.3f);
    log(wheelL, "WheelL");
    GameObject& wheelR = object("WheelR", Vec3(1, -0.5f, 0), &cart);
    wheelR.addComponent<SphereCollider>().setRadius(0.3f);
    steps(50);
    // Each wheel is its own collider pair with the ground: the ground hears of both wheels by
    // their own objects, the cart hears of both contacts, the left wheel of its own only.
    EXPECT_EQ(count("Ground.collisionEnter(WheelL)"), 1);
    EXPECT_EQ(count("Ground.collisionEnter(WheelR)"), 1);
    EXPECT_EQ(count("WheelL.collisionEnter(Ground)"), 1);
    EXPECT_EQ(count("Cart.collisionEnter(Ground)"), 2);
    EXPECT_EQ(count("Ground.collisionEnter(Cart)"), 0);
    EXPECT_NEAR(cart.transform().position().y, 0.8f, 0.05f);
    // The wheels move with the body.
    EXPECT_NEAR(wheelR.transform().position().y, 0.3f, 0.05f);
}

TEST_F(CollisionTest, ACallbackThatDestroysTheOtherDoesNotBreakTheStep) {
    GameObject& floor = ground();
    // Three crates land in the same step; the ground's behaviour destroys whatever touches it.
    std::vector<ObjectLink> crates;
    for (int i = 0; i < 3; ++i) {
        GameObject& c = dynamicBox("Crate" + std::to_string(i), Vec3(static_cast<float>(i) * 3, 0.52f, 0));
        log(c, "Crate" + std::to_string(i));
        crates.push_back(c.link());
    }
    ContactLog& groundLog = log(floor, "Ground");
    groundLog.onEvent = [&](const char* what, GameObject& other) {
        if (std::string(what) == "collisionEnter") world.destroy(other);
    };
    // A second behaviour on the ground still gets every event of the step.
    ContactLog& second = log(floor, "Second");
    (void)second;
    steps(5);
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Crate" + std::to_string(i);
        EXPECT_EQ(count("Ground.collisionEnter(" + name + ")"), 1) << name;
        EXPECT_FALSE(crates[static_cast<size_t>(i)]) << name << " is gone";
        // The destroyed crate hears nothing more after its ground pair was delivered.
        EXPECT_EQ(count(name + ".collisionStay(Ground)"), 0) << name;
        EXPECT_EQ(count(name + ".collisionExit(Ground)"), 0) << name;
    }
    // The second behaviour ran before or after the destroy: it saw the entries whose crate was
    // still there when its turn came, and nothing afterwards.
    EXPECT_EQ(only({"Second.collisionStay", "Second.collisionExit"}).size(), 0u);
    EXPECT_EQ(physics.contactPairCount(), 0u);
}

TEST_F(CollisionTest, ACallbackThatDeactivatesTheOtherFirstSilencesIt) {
    ground();
    GameObject& a = dynamicBox("A", Vec3(0, 0.52f, 0));
    GameObject& b = dynamicBox("B", Vec3(3, 0.52f, 0));
    // Both land in the same step; whichever hears first switches the other off.
    log(a, "A").onEvent = [&](const char* what, GameObject&) {
        if (std::string(what) == "collisionEnter") b.setActive(false);
    };
    log(b, "B").onEvent = [&](const char* what, GameObject&) {
        if (std::string(what) == "collisionEnter") a.setActive(false);
    };
    steps(5);
    EXPECT_EQ(count("A.collisionEnter(Ground)") + count("B.collisionEnter(Ground)"), 1);
    EXPECT_NE(a.activeSelf(), b.activeSelf());
    // Back on: it lands again, as a new entry.
    GameObject& off = a.activeSelf() ? b : a;
    const std::string name = off.name();
    off.setActive(true);
    steps(5);
    EXPECT_EQ(count(name + ".collisionEnter(Ground)"), 1);
}

TEST_F(CollisionTest, ASceneChangeRequestedInACallbackStopsTheDispatch) {
    ground();
    for (int i = 0; i < 4; ++i) log(dynamicBox("Crate" + std::to_string(i), Vec3(static_cast<float>(i) * 3, 0.52f, 0)), "C");
    int heard = 0;
    for (GameObject* o : world.liveObjects())
        if (auto* l = o->getComponent<ContactLog>())
            l->onEvent = [&](const char*, GameObject&) {
                ++heard;
                world.requestSceneSwap([] {});
            };
    steps(5);  // all four land in the same step
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace st::test

namespace st::test {
namespace {

TEST_F(CollisionTest, LayerMatrixLetsABodyFallThrough) {
    world.layers().setCollides(9, 0, false);
    log(ground(), "Ground");
    GameObject& ghost = dynamicBox("Ghost", Vec3(0, 1, 0));
    ghost.setLayer(9);
    GameObject& crate = dynamicBox("Crate", Vec3(3, 1, 0));
    steps(50);
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(count("Ground.collisionEnter(Ghost)"), 0);
    EXPECT_EQ(count("Ground.collisionEnter(Crate)"), 1);
}

TEST(PhysicsTypes, SceneFilesFindTheComponentsAndTheirFields) {
    World world;
    installPhysics(world);
    EXPECT_EQ(&installPhysics(world), world.system<PhysicsSystem>()) << "installing twice adds one system";
    const std::pair<const char*, std::vector<const char*>> expected[] = {
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "vertices", "indices"}},
        {"HeightfieldCollider", {"center"}},
        {"RigidBody", {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "freezeRotationY"}},
        {"CharacterController", {"center", "height", "radius", "stepOffset", "slopeLimit", "skinWidth"}},
    };
    for (const auto& [type, fields] : expected) {
        const TypeInfo* info = world.types().find(type);
        ASSERT_NE(info, nullptr) << type;
        ASSERT_TRUE(info->create) << type;
        for (const char* f : fields) EXPECT_NE(info->field(f), nullptr) << type << "." << f;
    }
    // A copy of a template keeps its settings.
    auto original = GameObject::create("Crate");
    auto& b = original->addComponent<BoxCollider>();
    b.setSize(Vec3(1, 2, 3));
    b.setTrigger(true);
    original->addComponent<RigidBody>().setDrag(0.5f);
    GameObject* copy = world.spawn(*original, Vec3(0), kIdentity);
    EXPECT_EQ(copy->getComponent<BoxCollider>()->size(), Vec3(1, 2, 3));
    EXPECT_TRUE(copy->getComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(copy->getComponent<RigidBody>()->drag(), 0.5f);
}

}  // namespace
}  // namespace st::test
