// The bot's fighting moves, one frame at a time: a turn on the spot ends by the angle it reaches,
// not by the frame it happens to be in, so the bot steers alike at every frame rate; a mission
// point not yet walked into comes before a foe out of reach; the bus is led past its next stop
// unless a foe is close, and waited for there.
#include "apps/autoplay/Fighter.h"

#include "engine/host/Host.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyScript.h"
#include "game/missions/Bombardment.h"
#include "game/missions/BusParking.h"
#include "game/missions/MissionPointScript.h"

#include <gtest/gtest.h>

#include <cmath>

namespace st::test {
namespace {

TEST(Fighter, ATurnOnTheSpotGoesOnUntilTheFoeIsNearlyAhead) {
    HostOptions o;
    o.registerTypes = [](TypeRegistry& t) { game::registerGameTypes(t); };
    Host host(o);
    World& w = host.world();
    GameObject& me = w.createObject("Me");  // at the origin, facing +z
    GameObject& marker = w.createObject("Marker");
    marker.setTag("Surrender");
    GameObject& foe = w.createObject("Foe");
    foe.addComponent<game::EnemyScript>().Surrender = &marker;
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
    HostOptions o;
    o.registerTypes = [](TypeRegistry& t) { game::registerGameTypes(t); };
    Host host(o);
    World& w = host.world();
    GameObject& me = w.createObject("Me");  // at the origin, facing +z
    GameObject& marker = w.createObject("Marker");
    marker.setTag("Surrender");
    GameObject& foe = w.createObject("Foe");
    foe.addComponent<game::EnemyScript>().Surrender = &marker;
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
    HostOptions o;
    o.registerTypes = [](TypeRegistry& t) { game::registerGameTypes(t); };
    Host host(o);
    World& w = host.world();
    GameObject& me = w.createObject("Me");  // at the origin, facing +z
    GameObject& bus = w.createObject("Bus");
    bus.addComponent<game::CubeFollow>();
    bus.transform().setPosition(Vec3(0.0f, 0.0f, -10.0f));  // behind
    GameObject& stop = w.createObject("Stop");
    stop.transform().setPosition(Vec3(30.0f, 0.0f, -10.0f));  // due right of the bus
    GameObject& volume = w.createObject("Volume");
    volume.addComponent<game::busparking>().points = {ObjectLink(&stop)};
    GameObject& marker = w.createObject("Marker");
    marker.setTag("Surrender");
    GameObject& foe = w.createObject("Foe");
    foe.addComponent<game::EnemyScript>().Surrender = &marker;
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
    marker.setActive(false);
    w.frame(1.0f / 60.0f);
    EXPECT_FALSE(autoplay::Fighter::busLead(w));
    EXPECT_EQ(autoplay::Fighter(w).next(me, false).note, "nobody left");
}

}  // namespace
}  // namespace st::test
