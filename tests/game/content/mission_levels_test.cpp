// The mission chains of Level3 and Level9, stage by stage: walking into a stage's point cuts to
// its camera and wakes its squad; once every enemy standing is down, the point's banner shows
// and the next stage's point and guards come out, and the level goes on (the points look at the
// count before the level controller does, so it never sees the street empty between two
// stages); only the last stage's win wins the level. Level9's last point is the final mission's:
// its overlay goes when its squad wakes. A stage's line is the only mission line up while it
// runs: the older ones went with their points (they stood at the same height).
//
// Level4's bus run: only the next stop waits for the bus, so a stop ahead of its turn takes no
// notice of it; at each stop the passenger boards, and the level is won only once every
// passenger is aboard, even with every enemy down.
#include "ContentWorld.h"

#include "engine/ui/Text.h"
#include "game/missions/MissionPointScript.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

bool active(ContentWorld& c, const std::string& path) { return c.world.find("/" + path) != nullptr; }

// The texts of the mission lines up now (an overlay's label), wherever their canvas is.
std::vector<std::string> missionLinesUp(ContentWorld& c) {
    std::vector<std::string> out;
    for (const Text* t : c.world.allOfType<Text>()) {
        const Transform* parent = t->transform().parent();
        if (t->gameObject().activeInHierarchy() && parent && parent->gameObject().name().ends_with("Overlay"))
            out.push_back(t->text);
    }
    return out;
}

void downEveryone(ContentWorld& c) {
    for (GameObject* m : c.world.findAllWithTag("Surrender")) m->setActive(false);
}

TEST(MissionLevels, EachStageBringsOutTheNextAndOnlyTheLastWinsTheLevel) {
    struct Chain {
        const char* level;
        std::vector<std::string> points;
        std::vector<std::string> lines;
        bool lastHidesItsOverlay;
    } chains[] = {
        {"Level3",
         {"Mission1", "Mission2", "Mission3"},
         {"MISSION 1: CLEAR THE WEST AVENUE", "MISSION 2: THE GANG AT THE CROSSING", "MISSION 3: TAKE BACK THE PLAZA"},
         false},
        {"Level9",
         {"Mission1", "Mission2", "Mission3", "LastMission"},
         {"MISSION 1: BREAK THROUGH TO THE EAST AVENUE", "MISSION 2: THE DOCK ROAD", "MISSION 3: THE NORTH ROAD",
          "LAST MISSION: THE GANG'S YARD"},
         true},
    };
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.level);
        ContentWorld c;
        ASSERT_TRUE(c.load(chain.level));
        c.frames(2);
        for (size_t k = 0; k < chain.points.size(); ++k) {
            const std::string& point = chain.points[k];
            SCOPED_TRACE(point);
            ASSERT_TRUE(active(c, point)) << "the stage's point is not out";
            ASSERT_GT(c.markersLeft(), 0u) << "nobody stands: the level would end here";
            const size_t before = c.markersLeft();
            GameObject* giant = c.world.find("/Level/Giant");
            ASSERT_NE(giant, nullptr);
            giant->transform().setPosition(c.world.find("/" + point)->transform().position());
            c.frames(3);
            EXPECT_TRUE(active(c, point + "/MissionCamera"));
            EXPECT_TRUE(active(c, point + "/MissionCanvas/" + point + "Overlay"));
            EXPECT_EQ(missionLinesUp(c), std::vector<std::string>{chain.lines[k]}) << "one mission line, this stage's";
            c.seconds(4.1);
            EXPECT_TRUE(active(c, "Level/MainCamera"));
            EXPECT_GT(c.markersLeft(), before) << "the squad did not wake";
            EXPECT_EQ(active(c, point + "/MissionCanvas/" + point + "Overlay"),
                      !(chain.lastHidesItsOverlay && k + 1 == chain.points.size()));

            downEveryone(c);
            c.frames(1);
            if (k + 1 < chain.points.size()) {
                const std::string& next = chain.points[k + 1];
                EXPECT_TRUE(active(c, next));
                EXPECT_TRUE(active(c, next + "Guards"));
                EXPECT_GT(c.markersLeft(), 0u);
                c.seconds(2.2);
                EXPECT_TRUE(active(c, point + "/MissionCanvas/" + point + "Won"));
                EXPECT_FALSE(active(c, "Level/Canvas/WinPanel")) << "the level ended between two stages";
                EXPECT_EQ(c.world.timeScale(), 1.0f);
                c.seconds(2.0);
                EXPECT_FALSE(active(c, point)) << "the point stays after its banner";
                EXPECT_TRUE(missionLinesUp(c).empty()) << "its line stays after the stage";
            } else {
                c.seconds(2.2);
                EXPECT_TRUE(active(c, point + "/MissionCanvas/" + point + "Won"));
                EXPECT_TRUE(active(c, "Level/Canvas/WinPanel"));
                EXPECT_EQ(c.world.timeScale(), 0.0f);
            }
        }
        EXPECT_TRUE(c.errors().empty()) << c.errors().front();
        EXPECT_TRUE(c.dataComplaints().empty()) << c.dataComplaints().front();
    }
}

std::vector<std::string> logLines(const ContentWorld& c) {
    std::vector<std::string> out;
    for (const Json& e : c.trace.of("log")) out.push_back(e["text"].get<std::string>());
    return out;
}

TEST(MissionLevels, TheBusRunsItsStopsInOrderAndTheLevelWaitsForEveryPassenger) {
    ContentWorld c;
    ASSERT_TRUE(c.load("Level4"));
    c.frames(2);
    const size_t passengers = 4;
    for (GameObject* m : c.world.findAllWithTag("Surrender"))
        if (m->name() != "Waiting") m->setActive(false);  // every enemy down
    c.frames(1);
    EXPECT_EQ(c.markersLeft(), passengers);
    c.seconds(3.0);
    EXPECT_FALSE(active(c, "Level/Canvas/WinPanel")) << "won with passengers still waiting";

    GameObject* bus = c.world.find("/Bus");
    ASSERT_NE(bus, nullptr);
    auto pullInto = [&](int stop) {
        bus->transform().setPosition(c.world.find("/Stops/Stop" + std::to_string(stop))->transform().position());
        c.seconds(0.5);
    };
    pullInto(3);  // ahead of its turn
    EXPECT_TRUE(logLines(c).empty());
    EXPECT_TRUE(active(c, "Stops/Stop3/Passenger"));

    std::vector<std::string> expected;
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const std::string stop = "Stops/Stop" + std::to_string(k);
        pullInto(k);
        expected.push_back("hi0");
        expected.push_back("value of areayStop" + std::to_string(k));
        EXPECT_EQ(logLines(c), expected);
        c.seconds(4.0);
        EXPECT_FALSE(active(c, stop + "/Passenger")) << "the passenger did not board";
        EXPECT_TRUE(active(c, stop + "/Served"));
        EXPECT_FALSE(active(c, stop + "/Waiting"));
        if (k < 4) {
            EXPECT_TRUE(active(c, "Stops/Stop" + std::to_string(k + 1) + "/Volume"));
            EXPECT_FALSE(active(c, "Level/Canvas/WinPanel"));
        }
    }
    c.seconds(2.5);
    EXPECT_EQ(c.markersLeft(), 0u);
    EXPECT_TRUE(active(c, "Level/Canvas/WinPanel"));
    EXPECT_TRUE(c.errors().empty()) << c.errors().front();
}

}  // namespace
}  // namespace st::game::test
