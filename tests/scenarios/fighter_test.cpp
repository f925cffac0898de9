// The bot's fighting moves, one frame at a time: a turn on the spot ends by the angle it reaches,
// not by the frame it happens to be in, so the bot steers alike at every frame rate; a mission
// point not yet walked into comes before a foe out of reach; the bus is led past its next stop
// unless a foe is close, and waited for there; a gunman under a deck is fought with discs from a
// stand-off, a sniper on a roof by flying up from the foot of its building.
#include "apps/autoplay/Fighter.h"

#include "engine/host/Host.h"
#include "engine/physics/BoxCollider.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyScript.h"
#include "game/missions/Bombardment.h"
#include "game/missions/BusParking.h"
#include "game/missions/MissionPointScript.h"

#include <gtest/gtest.h>

#include <cmath>

namespace st::test {
namespace {

// A world with the bot's giant at the origin facing +z and one foe standing: a gunman, or with
// `shootSpeed` 0 a brawler.
struct Ground {
    Host host{[] {
        HostOptions o;
        o.registerTypes = [](TypeRegistry& t) { game::registerGameTypes(t); };
        return o;
    }()};
    World& w = host.world();
    GameObject& me = w.createObject("Me");
    GameObject& marker = w.createObject("Marker");
    GameObject& foe = w.createObject("Foe");
    explicit Ground(float shootSpeed = 150.0f) {
        marker.setTag("Surrender");
        auto& soldier = foe.addComponent<game::EnemyScript>();
        soldier.Surrender = &marker;
        soldier.shootSpeed = shootSpeed;
    }
    // A solid box (the default layer) with its centre and full size.
    GameObject& box(const char* name, Vec3 centre, Vec3 size) {
        GameObject& o = w.createObject(name);
        o.transform().setPosition(centre);
        o.transform().setLocalScale(size);
        o.addComponent<BoxCollider>();
        return o;
    }
    void settle() { w.frame(1.0f / 60.0f); }
};

// Foes so far away that no distance to them compares (infinite) still give a target: the first
// foe stands in, rather than none, which the chase would dereference.
TEST(Fighter, FoesBeyondAnyDistanceStillGiveATarget) {
    Ground g(0.0f);
    g.foe.transform().setPosition(Vec3(1e30f, 0.0f, 1e30f));
    GameObject& marker = g.w.createObject("Marker2");
    marker.setTag("Surrender");
    GameObject& second = g.w.createObject("Second");
    second.addComponent<game::EnemyScript>().Surrender = &marker;
    second.transform().setPosition(Vec3(-1e30f, 0.0f, 3e30f));
    g.settle();
    autoplay::Fighter fighter(g.w);
    EXPECT_EQ(fighter.next(g.me, false).note, "after Foe");
}

TEST(Fighter, ATurnOnTheSpotGoesOnUntilTheFoeIsNearlyAhead) {
    Ground g(0.0f);
    World& w = g.w;
    GameObject& me = g.me;
    GameObject& foe = g.foe;
    w.frame(1.0f / 60.0f);
    autoplay::Fighter fighter(w);
    auto foeAt = [&](float degreesRight) {
        const float a = glm::radians(degreesRight);
        foe.transform().setPosition(Vec3(std::sin(a), 0.0f, std::cos(a)) * 20.0f);
        return fighter.next(me, /*running=*/false);
    };
    struct Step {
        float angle;
        Vec2 stick;
    } steps[] = {
        {20.0f, Vec2(20.0f / 30.0f, 1.0f)},  // nearly ahead: run, bearing towards it
        {45.0f, Vec2(1.0f, 0.0f)},           // well off: turn right on the spot...
        {20.0f, Vec2(1.0f, 0.0f)},           // ...and go on turning past the 30 that started it
        {-15.0f, Vec2(-1.0f, 0.0f)},         // overshot: the turn goes back
        {8.0f, Vec2(8.0f / 30.0f, 1.0f)},    // within 10: run again
        {20.0f, Vec2(20.0f / 30.0f, 1.0f)},  // a run bears round by the stick up to 30
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.angle);
        const autoplay::FightMove m = foeAt(s.angle);
        EXPECT_NEAR(m.stick.x, s.stick.x, 1e-3f);
        EXPECT_NEAR(m.stick.y, s.stick.y, 1e-3f);
        EXPECT_FALSE(m.punch);
    }
}

TEST(Fighter, AMissionPointNotYetWalkedIntoComesBeforeAFoeOutOfReach) {
    Ground g(0.0f);
    World& w = g.w;
    GameObject& me = g.me;
    GameObject& foe = g.foe;
    foe.transform().setPosition(Vec3(0.0f, 0.0f, 30.0f));  // straight ahead
    GameObject& point = w.createObject("Point");
    auto& mission = point.addComponent<game::MissionPointScript>();
    GameObject& missionCamera = w.createObject("MissionCamera");
    missionCamera.setActive(false);
    mission.npcCam = &missionCamera;
    point.transform().setPosition(Vec3(20.0f, 0.0f, 0.0f));  // due right
    w.frame(1.0f / 60.0f);
    autoplay::Fighter fighter(w);

    autoplay::FightMove m = fighter.next(me, false);
    EXPECT_EQ(m.note, "to Point");
    EXPECT_NEAR(m.stick.x, 1.0f, 1e-3f);  // turns right, away from the foe ahead
    foe.transform().setPosition(Vec3(0.0f, 0.0f, 4.0f));
    EXPECT_TRUE(fighter.next(me, false).punch);  // a foe in reach is punched on the way
    foe.transform().setPosition(Vec3(0.0f, 0.0f, 30.0f));
    for (const bool cutRuns : {true, false}) {  // walked into: its camera cut, then its squad awake
        SCOPED_TRACE(cutRuns);
        missionCamera.setActive(cutRuns);
        mission.Check = !cutRuns;
        m = fighter.next(me, false);
        EXPECT_EQ(m.note, "after Foe");
        EXPECT_NEAR(m.stick.y, 1.0f, 1e-3f);  // runs straight at the foe ahead
    }
}

TEST(Fighter, TheBusIsLedPastItsNextStopUnlessAFoeIsClose) {
    Ground g(0.0f);
    World& w = g.w;
    GameObject& me = g.me;
    GameObject& foe = g.foe;
    GameObject& bus = w.createObject("Bus");
    bus.addComponent<game::CubeFollow>();
    bus.transform().setPosition(Vec3(0.0f, 0.0f, -10.0f));  // behind
    GameObject& stop = w.createObject("Stop");
    stop.transform().setPosition(Vec3(30.0f, 0.0f, -10.0f));  // due right of the bus
    GameObject& volume = w.createObject("Volume");
    volume.addComponent<game::busparking>().points = {ObjectLink(&stop)};
    foe.transform().setPosition(Vec3(0.0f, 0.0f, 60.0f));  // far ahead
    w.frame(1.0f / 60.0f);

    struct Case {
        Vec3 foeAt;
        std::string note;
        float stickX;
    } cases[] = {
        {Vec3(0, 0, 60), "leading the bus", 1.0f},  // turns right, towards the stop
        {Vec3(0, 0, 20), "after Foe", 0.0f},        // a foe close comes first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        foe.transform().setPosition(c.foeAt);
        autoplay::Fighter fighter(w);  // a fresh look: it keeps its target a while
        const autoplay::FightMove m = fighter.next(me, false);
        EXPECT_EQ(m.note, c.note);
        EXPECT_NEAR(m.stick.x, c.stickX, 1e-3f);
    }
    // The lead lies past the stop on the bus's way to it; there the bot waits for the bus.
    foe.transform().setPosition(Vec3(0, 0, 60));
    const std::optional<Vec3> lead = autoplay::Fighter::busLead(w);
    ASSERT_TRUE(lead);
    EXPECT_NEAR(lead->x, 42.0f, 1e-3f);
    EXPECT_NEAR(lead->z, -10.0f, 1e-3f);
    me.transform().setPosition(*lead + Vec3(1, 0, 0));
    const autoplay::FightMove waiting = autoplay::Fighter(w).next(me, false);
    EXPECT_EQ(waiting.note, "waiting for the bus");
    EXPECT_EQ(waiting.stick, Vec2(0.0f));
    // Every stop reached, or everyone down and no stop left: nothing more to do.
    w.destroy(volume);
    g.marker.setActive(false);
    w.frame(1.0f / 60.0f);
    EXPECT_FALSE(autoplay::Fighter::busLead(w));
    EXPECT_EQ(autoplay::Fighter(w).next(me, false).note, "nobody left");
}

Quat facing(float yawDegrees) { return glm::angleAxis(glm::radians(yawDegrees), Vec3(0.0f, 1.0f, 0.0f)); }

TEST(Fighter, AGunmanUnderADeckGetsDiscsOnlyFromAClearStandOff) {
    Ground g;
    // A car park's deck 2.8 m up, 28 m square; the gunman 7 m inside its south edge.
    GameObject& deck = g.box("Deck", Vec3(0.0f, 3.2f, 24.0f), Vec3(28.0f, 0.8f, 28.0f));
    g.foe.transform().setPosition(Vec3(0.0f, 0.0f, 17.0f));
    g.me.transform().setPosition(Vec3(0.0f, 0.0f, -20.0f));
    g.settle();
    EXPECT_TRUE(autoplay::Fighter::sheltered(g.w, g.foe));
    autoplay::Fighter fighter(g.w);

    // Straight ahead and a gunman at 37 m: in the open that is a throw. Under the deck it waits
    // for the stand-off, due south of the gunman on the bot's side, 16 m out.
    autoplay::FightMove m = fighter.next(g.me, false);
    EXPECT_EQ(m.note, "standing off from Foe");
    EXPECT_FALSE(m.disc);
    EXPECT_NEAR(m.stick.y, 1.0f, 1e-3f);
    const auto spot = autoplay::Fighter::standOff(g.w, g.foe, g.me.transform().position(), 16.0f);
    ASSERT_TRUE(spot);
    EXPECT_NEAR(spot->x, 0.0f, 1e-3f);
    EXPECT_NEAR(spot->z, 1.0f, 1e-3f);

    // At the spot: turned at the gunman it stands and throws; turned away it turns first.
    g.me.transform().setPosition(*spot);
    g.me.transform().setRotation(facing(40.0f));
    m = fighter.next(g.me, false);
    EXPECT_FALSE(m.disc);
    EXPECT_NEAR(m.stick.x, -1.0f, 1e-3f);
    EXPECT_NEAR(m.stick.y, 0.0f, 1e-3f);
    g.me.transform().setRotation(facing(0.0f));
    m = fighter.next(g.me, false);
    EXPECT_TRUE(m.disc);
    EXPECT_EQ(m.stick, Vec2(0.0f));

    // A pillar on the way south: the stand-off moves to a clear way round.
    g.box("Pillar", Vec3(0.0f, 1.4f, 9.0f), Vec3(1.0f, 2.8f, 1.0f));
    g.settle();
    const auto round = autoplay::Fighter::standOff(g.w, g.foe, Vec3(0.0f, 0.0f, -20.0f), 16.0f);
    ASSERT_TRUE(round);
    EXPECT_GT(std::abs(round->x), 5.0f);

    // Without the deck it is a gunman in the open again.
    g.w.destroy(deck);
    g.settle();
    EXPECT_FALSE(autoplay::Fighter::sheltered(g.w, g.foe));
}

TEST(Fighter, ASniperOnARoofIsReachedByAJumpFromTheFootOfItsBuilding) {
    Ground g;
    // A block 32 m square and 24 m high; the sniper on its roof 2.5 m from the south edge.
    g.box("Block", Vec3(0.0f, 12.0f, 40.0f), Vec3(32.0f, 24.0f, 32.0f));
    g.foe.transform().setPosition(Vec3(4.0f, 24.05f, 26.5f));
    g.me.transform().setPosition(Vec3(4.0f, 0.0f, 0.0f));
    g.settle();
    const auto takeoff = autoplay::Fighter::takeoffFor(g.w, g.foe);
    ASSERT_TRUE(takeoff);
    EXPECT_NEAR(takeoff->spot.x, 4.0f, 1e-3f);
    EXPECT_NEAR(takeoff->spot.z, 21.0f, 1e-3f);  // 3 m out from the south wall
    EXPECT_EQ(takeoff->facing, Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(takeoff->top, 24.0f, 1e-3f);
    autoplay::Fighter fighter(g.w);

    struct Step {
        Vec3 at;
        float yaw;
        bool jump;
        float stickX, stickY;
        const char* why;
    } steps[] = {
        {{4, 0, 0}, 0, false, 0, 1, "runs for the foot of the wall; no disc at a sniper 26 m up"},
        {{4, 0, 21}, 90, false, -1, 0, "at the foot, turned along the wall: turns to it"},
        {{4, 0, 21}, 3, true, 0, 0, "at the foot, facing the wall: jumps"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        g.me.transform().setPosition(s.at);
        g.me.transform().setRotation(facing(s.yaw));
        const autoplay::FightMove m = fighter.next(g.me, false);
        EXPECT_EQ(m.jump, s.jump);
        EXPECT_FALSE(m.disc);
        EXPECT_FALSE(m.punch);
        EXPECT_NEAR(m.stick.x, s.stickX, 1e-3f);
        EXPECT_NEAR(m.stick.y, s.stickY, 1e-3f);
        if (s.jump) {
            EXPECT_NEAR(m.roofTop, 24.0f, 1e-3f);
        }
    }

    // On the roof beside the sniper it punches; hanging in the air above a foe on the street
    // (its fists sweep from its feet up) it does not.
    g.me.transform().setPosition(Vec3(4.0f, 24.0f, 22.5f));
    g.me.transform().setRotation(facing(0.0f));
    EXPECT_TRUE(fighter.next(g.me, false).punch);
    g.foe.transform().setPosition(Vec3(4.0f, 0.0f, 4.0f));
    g.me.transform().setPosition(Vec3(4.0f, 2.8f, 0.0f));
    EXPECT_FALSE(fighter.next(g.me, false).punch);
    g.me.transform().setPosition(Vec3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(fighter.next(g.me, false).punch);
}

}  // namespace
}  // namespace st::test
