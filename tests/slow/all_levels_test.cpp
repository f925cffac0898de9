// The program's bot wins every level of the game within its time, with the default seed, at 60
// and at 30 frames a second, and each win's next-level button stores the level that follows
// (Level10 its own name); in the trace of each run the level's own idea happens (LevelIdea).
#include "helpers/AutoplayRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <tuple>

namespace st::test {
namespace {

std::vector<std::string> of(const RunResult& r, const std::string& type, const std::string& key) {
    std::vector<std::string> out;
    for (const Json& e : r.events(type))
        if (e.contains(key) && e[key].is_string()) out.push_back(e[key].get<std::string>());
    return out;
}

// `wanted` appear in `seen` in this order (others may come between them).
void expectInOrder(const std::vector<std::string>& seen, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const std::string& s : seen)
        if (next < wanted.size() && s == wanted[next]) ++next;
    EXPECT_EQ(next, wanted.size()) << "missing, or out of order, from: " << (next < wanted.size() ? wanted[next] : "");
}

// What each level's idea leaves in the trace of the bot's run, and what its outcome line says
// the level asked of it.
using IdeaCheck = std::function<void(const RunResult&, const BotOutcome&)>;
const std::map<int, IdeaCheck>& levelIdeas() {
    static const std::map<int, IdeaCheck> ideas = {
        // A chain of mission points: each one's camera cut, each one's win banner, in order.
        {3,
         [](const RunResult& r, const BotOutcome& o) {
             EXPECT_EQ(o.missionPoints, 3);
             expectInOrder(of(r, "camera", "object"),
                           {"Mission1/MissionCamera", "Mission2/MissionCamera", "Mission3/MissionCamera"});
             // A point that is won brings out the next stage at once, its banner 2 s later.
             expectInOrder(of(r, "activate", "object"),
                           {"Mission2", "Mission2Guards", "Mission1/MissionCanvas/Mission1Won", "Mission3", "Mission3Guards",
                            "Mission2/MissionCanvas/Mission2Won", "Mission3/MissionCanvas/Mission3Won", "Level/Canvas/WinPanel"});
         }},
        // The bus: every stop reached, in order, each passenger aboard, before the win.
        {4,
         [](const RunResult& r, const BotOutcome& o) {
             EXPECT_EQ(o.busStops, 4);
             std::vector<std::string> reached;
             for (const std::string& line : of(r, "log", "text"))
                 if (line.rfind("value of areay", 0) == 0) reached.push_back(line);
             EXPECT_EQ(reached, (std::vector<std::string>{"value of areayStop1", "value of areayStop2",
                                                          "value of areayStop3", "value of areayStop4"}));
             expectInOrder(of(r, "deactivate", "object"),
                           {"Stops/Stop1/Waiting", "Stops/Stop2/Waiting", "Stops/Stop3/Waiting", "Stops/Stop4/Waiting"});
         }},
        // Shellfire: craters dug into the field all through the fight.
        {5,
         [](const RunResult& r, const BotOutcome&) {
             const auto craters = r.events("crater", "object", "District/Field");
             EXPECT_GT(craters.size(), 40u);
         }},
        // Lock-on: a throw's slow-motion cut handed over by a disc kill of a car park's gunman.
        {6,
         [](const RunResult& r, const BotOutcome& o) {
             EXPECT_GE(o.lockOns, 1);
             const auto cameras = of(r, "camera", "object");
             bool handedOver = false;
             for (size_t k = 0; k + 1 < cameras.size(); ++k)
                 handedOver = handedOver || (cameras[k] == "Level/Giant/CameraX" && cameras[k + 1].rfind("Enemies/Park", 0) == 0 &&
                                             cameras[k + 1].find("/DeathCam") != std::string::npos);
             EXPECT_TRUE(handedOver);
         }},
        // Rooftops: flights above 20 m, and every sniper (they stand only on roofs) felled.
        {7,
         [](const RunResult& r, const BotOutcome& o) {
             EXPECT_GE(o.flights, 1);
             EXPECT_GT(o.highestFlight, 20);
             EXPECT_EQ(o.roofKills, 6);
             for (int k = 1; k <= 6; ++k)
                 EXPECT_FALSE(r.events("minimap-remove", "object", "Enemies/Sniper" + std::to_string(k)).empty()) << k;
             EXPECT_FALSE(r.events("ui", "object", "Level/Canvas/GiantControls/FlyUp").empty());
         }},
        // Scrapyard street: props burst (each is traced when it goes, 3 s after).
        {8,
         [](const RunResult& r, const BotOutcome& o) {
             EXPECT_GE(o.propsBurst, 5);
             size_t gone = 0;
             for (const std::string& p : of(r, "deactivate", "object")) gone += p.rfind("District/", 0) == 0;
             EXPECT_GE(gone, 5u);
         }},
        // Everything at once: every brute down while the shells fall round it.
        {10,
         [](const RunResult& r, const BotOutcome&) {
             std::vector<double> bursts;
             for (const Json& e : r.events("particles", "object", "Explosion")) bursts.push_back(e["time"].get<double>());
             for (int k = 1; k <= 4; ++k) {
                 const auto down = r.events("minimap-remove", "object", "Enemies/Brute" + std::to_string(k));
                 ASSERT_EQ(down.size(), 1u) << k;
                 const double t = down.front()["time"].get<double>();
                 EXPECT_TRUE(std::any_of(bursts.begin(), bursts.end(), [t](double b) { return std::abs(b - t) < 5.0; })) << k;
             }
         }},
        // The last mission: the chain's follow-ups (each next point and its guards), the final
        // point's overlay gone when its squad wakes, its banner, its civilian off the minimap.
        {9,
         [](const RunResult& r, const BotOutcome& o) {
             EXPECT_EQ(o.missionPoints, 4);
             expectInOrder(of(r, "activate", "object"),
                           {"Mission2", "Mission2Guards", "Mission3", "Mission3Guards", "LastMission", "LastMissionGuards",
                            "LastMission/MissionCanvas/LastMissionOverlay", "LastMission/MissionCanvas/LastMissionWon"});
             EXPECT_FALSE(r.events("deactivate", "object", "LastMission/MissionCanvas/LastMissionOverlay").empty());
             EXPECT_FALSE(r.events("minimap-remove", "object", "Civilians/Civilian4").empty());
         }},
    };
    return ideas;
}

class EveryLevel : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryLevel, TheBotWinsItAndItsIdeaHappens) {
    const auto [n, fps] = GetParam();
    const std::string level = "Level" + std::to_string(n);
    TempDir scratch;
    const RunResult r =
        autoplay(scratch, (scratch.path / "data").string(), {"--scene", level, "--fps", std::to_string(fps)});
    expectBotWon(r, level, n < 10 ? "Level" + std::to_string(n + 1) : level);
    if (const size_t at = r.out.find("autoplay:"); at != std::string::npos) std::cout << fps << " fps: " << r.out.substr(at);
    const auto o = botOutcome(r.out);
    ASSERT_TRUE(o);
    if (const auto idea = levelIdeas().find(n); idea != levelIdeas().end()) idea->second(r, *o);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Combine(::testing::Range(1, 11), ::testing::Values(60, 30)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                             return "Level" + std::to_string(std::get<0>(i.param)) + "At" +
                                    std::to_string(std::get<1>(i.param));
                         });

// The same levels at frame rates from 30 to 1000 a second: the bot wins each, and the health it
// is left with stays within one enemy blow or two of what it keeps at 60.
class FrameRates : public ::testing::TestWithParam<const char*> {};

TEST_P(FrameRates, TheOutcomeDoesNotDriftWithTheFrameRate) {
    const std::string level = GetParam();
    std::map<int, int> health;
    for (int fps : {30, 60, 240, 500, 1000}) {
        SCOPED_TRACE(fps);
        TempDir scratch;
        const RunResult r =
            autoplay(scratch, (scratch.path / "data").string(), {"--scene", level, "--fps", std::to_string(fps)});
        const auto o = botOutcome(r.out);
        ASSERT_TRUE(o) << r.out;
        EXPECT_TRUE(o->won) << r.out;
        health[fps] = o->health;
        if (const size_t at = r.out.find("autoplay:"); at != std::string::npos) std::cout << fps << " fps: " << r.out.substr(at);
    }
    for (const auto& [fps, h] : health) EXPECT_NEAR(h, health[60], 50) << fps << " fps";
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameRates, ::testing::Values("Level1", "Level3", "Level5"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace st::test
