// Trigger events: entry once per entry, stay on every step of the overlap (sleeping bodies
// included), exit, which pairs report at all, and enabling and disabling colliders.
#include "PhysicsFixture.h"

#include <btBulletDynamicsCommon.h>

namespace st::test {
namespace {

struct TriggerTest : PhysicsScene, ::testing::Test {};

TEST_F(TriggerTest, EntersOnceStaysEveryStepAndExits) {
    GameObject& zone = staticBox("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    log(zone, "Zone");
    GameObject& ball = object("Ball", Vec3(-3, 0, 0));
    ball.addComponent<SphereCollider>().setRadius(0.25f);
    RigidBody& rb = body(ball);
    rb.setUseGravity(false);
    rb.setVelocity(Vec3(5, 0, 0));  // 0.1 m per step: inside for x in [-1.25, 1.25]

    steps(60);
    EXPECT_EQ(count("Zone.triggerEnter(Ball)"), 1);
    EXPECT_EQ(count("Zone.triggerExit(Ball)"), 1);
    const int stays = count("Zone.triggerStay(Ball)");
    EXPECT_GE(stays, 23);
    EXPECT_LE(stays, 26);
    // Enter, then only stays, then the exit.
    const Journal zoneOnly = only({"Zone."});
    ASSERT_GE(zoneOnly.size(), 3u);
    EXPECT_EQ(zoneOnly.front(), "Zone.triggerEnter(Ball)");
    EXPECT_EQ(zoneOnly.back(), "Zone.triggerExit(Ball)");
    // The solid side of a trigger pair is not told.
    EXPECT_EQ(only({"Ball."}).size(), 0u);
}

TEST_F(TriggerTest, StayKeepsComingWhileTheBodySleeps) {
    ground();
    GameObject& zone = staticBox("Zone", Vec3(0, 1, 0), Vec3(4, 2, 4), true);
    log(zone, "Zone");
    GameObject& crate = dynamicBox("Crate", Vec3(0, 0.5f, 0));
    steps(10);
    journal.clear();
    // Resting bodies fall asleep after about two seconds; give them five.
    steps(250);
    ASSERT_TRUE(crate.getComponent<RigidBody>()->isSleeping());
    journal.clear();
    steps(20);
    EXPECT_EQ(count("Zone.triggerStay(Crate)"), 20);
    EXPECT_EQ(count("Zone.triggerExit(Crate)"), 0);
    EXPECT_EQ(count("Zone.triggerEnter(Crate)"), 0);

    // Bullet does not test pairs whose sides both sleep, and may hold no points for them: such
    // a pair has not parted.
    btDispatcher& d = *physics.bulletWorld().getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) d.getManifoldByIndexInternal(i)->clearManifold();
    journal.clear();
    steps(20);
    EXPECT_EQ(count("Zone.triggerStay(Crate)"), 20);
    EXPECT_EQ(count("Zone.triggerExit(Crate)"), 0);
    // Woken and still inside: the points come back, and it never left.
    crate.getComponent<RigidBody>()->wakeUp();
    steps(5);
    EXPECT_EQ(count("Zone.triggerExit(Crate)"), 0);
    EXPECT_EQ(count("Zone.triggerEnter(Crate)"), 0);
    EXPECT_EQ(count("Zone.triggerStay(Crate)"), 25);
}

TEST_F(TriggerTest, WhichPairsReport) {
    // A is a collider at the origin; B overlaps it, built in place or moved there by code.
    struct Case {
        const char* name;
        bool aTrigger, aBody;
        bool bTrigger, bBody, bMovedByCode;
        bool reports;  // does A's object hear B enter?
    };
    const Case cases[] = {
        {"static trigger, body", true, false, false, true, false, true},
        {"static trigger, static solid", true, false, false, false, false, false},
        {"static trigger, static trigger", true, false, true, false, false, false},
        {"static trigger, trigger on a body", true, false, true, true, false, true},
        {"trigger on a body, trigger on a body", true, true, true, true, false, true},
        {"static trigger, trigger moved by code", true, false, true, false, true, false},
        {"static trigger, solid moved by code", true, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject& a = s.staticBox("A", Vec3(0, 0, 0), Vec3(2), c.aTrigger);
        if (c.aBody) s.body(a).setUseGravity(false);
        s.log(a, "A");
        GameObject& b = s.staticBox("B", c.bMovedByCode ? Vec3(3, 0, 0) : Vec3(0.5f, 0, 0), Vec3(1), c.bTrigger);
        if (c.bBody) s.body(b).setUseGravity(false);
        s.steps(1);
        if (c.bMovedByCode) b.transform().setPosition(Vec3(0.5f, 0, 0));
        s.steps(3);
        EXPECT_EQ(s.count("A.triggerEnter(B)"), c.reports ? 1 : 0);
        EXPECT_EQ(s.count("A.triggerStay(B)"), c.reports ? (c.bMovedByCode ? 2 : 3) : 0);
    }
}

TEST_F(TriggerTest, DisabledCollidersGiveNoCallbacks) {
    GameObject& zone = staticBox("Zone", Vec3(0, 0, 0), Vec3(2), true);
    log(zone, "Zone");
    GameObject& ball = object("Ball", Vec3(0, 0, 0));
    SphereCollider& sphere = ball.addComponent<SphereCollider>();
    body(ball).setUseGravity(false);
    log(ball, "Ball");
    steps(2);
    ASSERT_EQ(count("Zone.triggerEnter(Ball)"), 1);

    // Either side disabled: neither hears anything, not even an exit.
    journal.clear();
    sphere.setEnabled(false);
    steps(5);
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_FALSE(sphere.inPhysicsWorld());

    zone.getComponent<BoxCollider>()->setEnabled(false);
    sphere.setEnabled(true);
    steps(5);
    EXPECT_TRUE(journal.empty()) << journal.front();

    // A deactivated object's colliders leave too.
    zone.getComponent<BoxCollider>()->setEnabled(true);
    zone.setActive(false);
    steps(5);
    EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(TriggerTest, EnablingInsideAnOverlapEntersOnce) {
    ground();
    GameObject& zone = staticBox("Zone", Vec3(0, 1, 0), Vec3(4, 2, 4), true);
    log(zone, "Zone");
    BoxCollider& zoneBox = *zone.getComponent<BoxCollider>();
    zoneBox.setEnabled(false);
    GameObject& crate = dynamicBox("Crate", Vec3(0, 0.5f, 0));
    steps(250);  // the crate is asleep by now
    ASSERT_TRUE(crate.getComponent<RigidBody>()->isSleeping());
    ASSERT_TRUE(journal.empty());

    zoneBox.setEnabled(true);
    steps(5);
    EXPECT_EQ(count("Zone.triggerEnter(Crate)"), 1);
    EXPECT_EQ(count("Zone.triggerStay(Crate)"), 4);

    // Off and on again: a second entry.
    zoneBox.setEnabled(false);
    steps(1);
    zoneBox.setEnabled(true);
    steps(2);
    EXPECT_EQ(count("Zone.triggerEnter(Crate)"), 2);
    EXPECT_EQ(count("Zone.triggerExit(Crate)"), 0);
}

TEST_F(TriggerTest, LayerMatrixStopsAPair) {
    world.layers().setName(8, "Ghost");
    world.layers().setCollides(8, 9, false);
    GameObject& zone = staticBox("Zone", Vec3(0, 0, 0), Vec3(2), true);
    zone.setLayer(9);
    log(zone, "Zone");
    GameObject& ghost = dynamicBox("Ghost", Vec3(0, 0, 0));
    ghost.setLayer(8);
    ghost.getComponent<RigidBody>()->setUseGravity(false);
    GameObject& solid = dynamicBox("Solid", Vec3(0, 0, 0.2f));
    solid.getComponent<RigidBody>()->setUseGravity(false);
    steps(3);
    EXPECT_EQ(count("Zone.triggerEnter(Ghost)"), 0);
    EXPECT_EQ(count("Zone.triggerEnter(Solid)"), 1);

    // A layer changed at run time is picked up at the next step.
    journal.clear();
    solid.setLayer(8);
    steps(3);
    EXPECT_EQ(count("Zone.triggerStay(Solid)"), 0);
}

TEST_F(TriggerTest, TriggerOnAChildOfABodyTellsOnlyTheChild) {
    GameObject& zone = staticBox("Zone", Vec3(0, 0, 0), Vec3(2), true);
    log(zone, "Zone");
    GameObject& parent = object("Body", Vec3(0, 5, 0));
    body(parent).setUseGravity(false);
    parent.addComponent<SphereCollider>().setRadius(0.2f);
    log(parent, "Body");
    GameObject& hand = object("Hand", Vec3(0, -5, 0), &parent);
    box(hand, Vec3(0.5f), true);
    log(hand, "Hand");
    steps(3);
    EXPECT_EQ(count("Hand.triggerEnter(Zone)"), 1);
    EXPECT_EQ(count("Zone.triggerEnter(Hand)"), 1);
    EXPECT_EQ(only({"Body."}).size(), 0u);
    // The trigger rides with the body.
    journal.clear();
    parent.getComponent<RigidBody>()->setVelocity(Vec3(0, 10, 0));
    steps(10);  // 2 m up: the hand has left the zone
    EXPECT_NEAR(hand.transform().position().y, 2.0f, 0.05f);
    EXPECT_EQ(count("Hand.triggerExit(Zone)"), 1);
}

// A trigger that names the layers it senses meets only colliders on them and triggers that
// sense its own layer (both hear of such a pair); other pairs are never made in Bullet at all.
TEST_F(TriggerTest, ASensingTriggerMeetsOnlyWhatItSenses) {
    enum Senses { All, SensedLayer, Nothing, VolumeLayer };
    struct Case {
        const char* name;
        Senses volume;   // what the volume V (on "Volume") senses
        int otherLayer;  // the body B overlapping it
        bool otherTrigger;
        Senses other;
        bool paired;     // then V hears B, and B hears V when it is a trigger
    };
    constexpr int kSensed = 8, kOther = 9, kVolume = 10;
    const Case cases[] = {
        {"solid on a sensed layer", SensedLayer, kSensed, false, All, true},
        {"solid on another layer", SensedLayer, kOther, false, All, false},
        {"solid, volume senses every layer", All, kOther, false, All, true},
        {"solid, volume senses nothing", Nothing, kSensed, false, All, false},
        {"trigger sensing every layer", SensedLayer, kOther, true, All, true},
        {"trigger sensing the volume's layer", SensedLayer, kOther, true, VolumeLayer, true},
        {"trigger sensing another layer", SensedLayer, kOther, true, SensedLayer, false},
        {"trigger sensing every layer, volume senses nothing", Nothing, kOther, true, All, true},
        {"trigger on a sensed layer sensing nothing", SensedLayer, kSensed, true, Nothing, true},
    };
    auto names = [](Senses s) {
        LayerNames n;
        n.given = s != All;
        if (s == SensedLayer) n.names = {"Sensed"};
        if (s == VolumeLayer) n.names = {"Volume"};
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.world.layers().setName(kSensed, "Sensed");
        s.world.layers().setName(kOther, "Other");
        s.world.layers().setName(kVolume, "Volume");
        GameObject& v = s.staticBox("V", Vec3(0, 0, 0), Vec3(2), true);
        v.setLayer(kVolume);
        v.getComponent<BoxCollider>()->setSenses(names(c.volume));
        s.log(v, "V");
        GameObject& b = s.staticBox("B", Vec3(0.5f, 0, 0), Vec3(1), c.otherTrigger);
        b.setLayer(c.otherLayer);
        b.getComponent<BoxCollider>()->setSenses(names(c.other));
        s.body(b).setUseGravity(false);
        s.log(b, "B");
        s.steps(3);
        EXPECT_EQ(s.count("V.triggerEnter(B)"), c.paired ? 1 : 0);
        EXPECT_EQ(s.count("V.triggerStay(B)"), c.paired ? 2 : 0);
        EXPECT_EQ(s.count("B.triggerEnter(V)"), c.paired && c.otherTrigger ? 1 : 0);
        // A pair nobody hears of is not even made.
        EXPECT_EQ(s.physics.bulletWorld().getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs(),
                  c.paired ? 1 : 0);
    }

    // Changed at run time: the pair is made at the next step and enters.
    PhysicsScene s;
    s.world.layers().setName(kOther, "Other");
    GameObject& v = s.staticBox("V", Vec3(0, 0, 0), Vec3(2), true);
    BoxCollider& sensor = *v.getComponent<BoxCollider>();
    sensor.setSenses(names(Nothing));
    s.log(v, "V");
    GameObject& b = s.dynamicBox("B", Vec3(0.5f, 0, 0));
    b.setLayer(kOther);
    b.getComponent<RigidBody>()->setUseGravity(false);
    s.steps(2);
    EXPECT_TRUE(s.journal.empty());
    sensor.setSenses(LayerNames{{"Other"}, true});
    s.steps(2);
    EXPECT_EQ(s.count("V.triggerEnter(B)"), 1);
    EXPECT_EQ(s.count("V.triggerStay(B)"), 1);
}

// A trigger carried along by a body or moved by code that stops, rests and moves again keeps
// every overlap it had while still, leaves them when it moves out, and meets what comes.
TEST_F(TriggerTest, AMovingTriggerThatStopsKeepsItsOverlaps) {
    ground();
    staticBox("Wall", Vec3(0, 1, 0), Vec3(1, 2, 1));
    staticBox("Zone", Vec3(0, 1, 0), Vec3(1, 2, 1), true);
    GameObject& carrier = object("Carrier", Vec3(-4, 1, 0));
    body(carrier).setKinematic(true);
    GameObject& sensor = object("Sensor", Vec3(0, 0, 0), &carrier);
    box(sensor, Vec3(1), true);
    log(sensor, "S");
    GameObject& moved = staticBox("Moved", Vec3(-4, 1, 4), Vec3(1), true);
    log(moved, "M");
    steps(2);
    moved.transform().setPosition(Vec3(-4, 1, 3.9f));  // kinematic from now on
    steps(2);

    for (int i = 0; i < 8; ++i) {  // both into the wall and the zone, then still there
        carrier.transform().setPosition(Vec3(-4.0f + 0.5f * static_cast<float>(i), 1, 0));
        moved.transform().setPosition(Vec3(-4.0f + 0.5f * static_cast<float>(i), 1, 0));
        steps(1);
    }
    journal.clear();
    steps(50);
    EXPECT_EQ(count("S.triggerStay(Wall)"), 50);
    EXPECT_EQ(count("S.triggerStay(Zone)"), 50);
    EXPECT_EQ(count("M.triggerStay(Wall)"), 50);
    EXPECT_EQ(count("M.triggerStay(Zone)"), 0);  // two triggers without a body or controller
    EXPECT_EQ(count("S.triggerStay(Moved)"), 50);

    // A body that comes to the resting triggers is met at once.
    GameObject& ball = object("Ball", Vec3(-0.85f, 1, -3));  // past both triggers, clear of the wall
    ball.addComponent<SphereCollider>().setRadius(0.3f);
    RigidBody& rb = body(ball);
    rb.setUseGravity(false);
    rb.setVelocity(Vec3(0, 0, 10));
    journal.clear();
    steps(30);
    EXPECT_EQ(count("S.triggerEnter(Ball)"), 1);
    EXPECT_EQ(count("S.triggerExit(Ball)"), 1);
    EXPECT_EQ(count("M.triggerEnter(Ball)"), 1);

    // Off again: each overlap ends once (a pair with a static side may take a step or two to
    // go), and nothing more is heard.
    journal.clear();
    carrier.transform().setPosition(Vec3(5, 1, 0));
    moved.transform().setPosition(Vec3(-5, 1, 0));
    steps(5);
    EXPECT_EQ(count("S.triggerExit(Wall)"), 1);
    EXPECT_EQ(count("S.triggerExit(Zone)"), 1);
    EXPECT_EQ(count("M.triggerExit(Wall)"), 1);
    EXPECT_EQ(count("S.triggerExit(Moved)"), 1);
    journal.clear();
    steps(3);
    EXPECT_TRUE(journal.empty()) << journal.front();
}

}  // namespace
}  // namespace st::test
