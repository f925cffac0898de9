// The bot's outcome line says what the level asked of it: mission points walked into and bus
// stops reached where the level has them, flights, roof kills, lock-on cuts and props burst when
// there were any, and always the discs and the magic; the tests' reader of the line gets back every count the bot wrote.
#include "apps/autoplay/AutoPlayer.h"
#include "engine/host/Host.h"
#include "helpers/AutoplayRun.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

TEST(OutcomeLine, SaysWhatTheLevelAskedAndReadsBack) {
    struct Case {
        int missionPoints, busStops, flights, roofKills, lockOns, propsBurst, discs, magic;
        const char* tail;  // the line after the enemies' count and time
    } cases[] = {
        {-1, -1, 0, 0, 0, 0, 6, 3, ", 6 discs, 3 magic"},                          // a plain street fight
        {3, -1, 0, 0, 0, 0, 1, 1, ", 3 mission points, 1 disc, 1 magic"},
        {1, -1, 0, 0, 0, 0, 0, 0, ", 1 mission point, 0 discs, 0 magic"},          // none used: still said
        {0, -1, 0, 0, 0, 0, 2, 2, ", 0 mission points, 2 discs, 2 magic"},         // points left unvisited
        {-1, 2, 0, 0, 0, 0, 5, 2, ", 2 bus stops, 5 discs, 2 magic"},
        {-1, 1, 0, 0, 0, 0, 5, 2, ", 1 bus stop, 5 discs, 2 magic"},
        {-1, -1, 1, 0, 0, 0, 4, 1, ", 1 flight (up to 31 m), 4 discs, 1 magic"},
        {2, 3, 2, 0, 0, 0, 9, 4, ", 2 mission points, 3 bus stops, 2 flights (up to 31 m), 9 discs, 4 magic"},
        {-1, -1, 5, 6, 1, 1, 2, 2, ", 5 flights (up to 31 m), 6 roof kills, 1 lock-on, 1 prop burst, 2 discs, 2 magic"},
        {-1, -1, 0, 1, 2, 13, 15, 6, ", 1 roof kill, 2 lock-ons, 13 props burst, 15 discs, 6 magic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        autoplay::LevelOutcome o;
        o.level = "Level4";
        o.won = true;
        o.timeLeft = 95.5f;
        o.health = 241;
        o.maxHealth = 300;
        o.enemies = 19;
        o.standing = 0;
        o.playedSeconds = 150.3;
        o.missionPoints = c.missionPoints;
        o.busStops = c.busStops;
        o.flights = c.flights;
        o.highestFlight = c.flights > 0 ? 30.6f : 0.0f;
        o.roofKills = c.roofKills;
        o.lockOns = c.lockOns;
        o.propsBurst = c.propsBurst;
        o.discs = c.discs;
        o.magic = c.magic;
        const std::string line = o.line();
        EXPECT_EQ(line, std::string("Level4 won: 1:35 left, health 241/300, 19 of 19 enemies down in 150.3 s") + c.tail);

        const auto back = botOutcome("autoplay: " + line + "\n");
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(back->level, "Level4");
        EXPECT_TRUE(back->won);
        EXPECT_EQ(back->secondsLeft, 95);
        EXPECT_EQ(back->health, 241);
        EXPECT_EQ(back->down, 19);
        EXPECT_EQ(back->missionPoints, c.missionPoints);
        EXPECT_EQ(back->busStops, c.busStops);
        EXPECT_EQ(back->flights, c.flights);
        EXPECT_EQ(back->highestFlight, c.flights > 0 ? 31 : 0);
        EXPECT_EQ(back->roofKills, c.roofKills);
        EXPECT_EQ(back->lockOns, c.lockOns);
        EXPECT_EQ(back->propsBurst, c.propsBurst);
        EXPECT_EQ(back->discs, c.discs);
        EXPECT_EQ(back->magic, c.magic);
    }
}

TEST(OutcomeLine, RoofKillsCountTheFallenByTheHeightTheyStoodAt) {
    Host host{HostOptions{}};
    World& w = host.world();
    GameObject& onRoof = w.createObject("OnRoof");
    onRoof.transform().setPosition(Vec3(0.0f, 24.0f, 0.0f));
    GameObject& onStreet = w.createObject("OnStreet");
    GameObject& thrownOff = w.createObject("ThrownOff");  // felled on a roof, its body then taken away
    thrownOff.transform().setPosition(Vec3(5.0f, 26.0f, 0.0f));
    w.frame(1.0f / 60.0f);
    autoplay::FallWatch falls;
    EXPECT_EQ(falls.fallenAbove({&onRoof, &onStreet, &thrownOff}, 10.0f), 0);  // the first look
    EXPECT_EQ(falls.fallenAbove({&onRoof, &onStreet, &thrownOff}, 10.0f), 0);  // nobody fell
    w.destroy(thrownOff);
    w.frame(1.0f / 60.0f);  // its memory goes at the end of the frame
    onRoof.transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));  // flung down as it fell
    EXPECT_EQ(falls.fallenAbove({&onStreet}, 10.0f), 2);      // by where they stood, not lie
    EXPECT_EQ(falls.fallenAbove({}, 10.0f), 0);               // the street one fell on the street
    EXPECT_EQ(falls.fallenAbove({}, 10.0f), 0);               // each counted once
}

}  // namespace
}  // namespace st::test
