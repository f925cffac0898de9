// The bot's fighting moves, one frame at a time: a turn on the spot ends by the angle it reaches,
// not by the frame it happens to be in, so the bot steers alike at every frame rate; a mission
// point not yet walked into comes before a foe out of reach.
#include "apps/autoplay/Fighter.h"

#include "engine/host/Host.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyScript.h"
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

}  // namespace
}  // namespace st::test
