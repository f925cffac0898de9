/*
 * Runs the program's bot, turns its outcome line into numbers and checks that a level was really
 * won. The result of autoplay() goes to expectBotWon(), which parses the printed text through
 * botOutcome() and then compares it with the events of the same run. The printed line gives the
 * fight's figures, while the events show the input, the stored progress and the scene where the
 * run ended.
 */
#include "helpers/AutoplayRun.h"

#include "helpers/DataComplaints.h"

#include <gtest/gtest.h>

#include <regex>

namespace st::test {

// Searches the whole output, so other text may surround the line; the first match counts, and no
// match gives an empty result.
std::optional<BotOutcome> botOutcome(const std::string& out) {
    // The optional parts must come in this order. A new capture group shifts the numbers of those
    // after it, which the reads below depend on.
    static const std::regex line(
        R"(autoplay: (\S+) (won|lost): (\d+):(\d\d) left, health (-?\d+)/(\d+), (\d+) of (\d+) enemies down in [\d.]+ s)"
        R"((?:, (\d+) mission points?)?(?:, (\d+) bus stops?)?(?:, (\d+) flights? \(up to (\d+) m\))?(?:, (\d+) roof kills?)?)"
        R"((?:, (\d+) lock-ons?)?(?:, (\d+) props? burst)?, (\d+) discs?, (\d+) magic)");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return std::nullopt;
    // An optional part that is missing leaves its group unmatched, and std::stoi would throw on
    // the empty text, so the fallback is returned instead.
    auto count = [&m](int group, int absent) { return m[group].matched ? std::stoi(m[group]) : absent; };
    BotOutcome o;
    o.level = m[1];
    o.won = m[2] == "won";
    // "1:30" gives 1 * 60 + 30 = 90.
    o.secondsLeft = std::stoi(m[3]) * 60 + std::stoi(m[4]);
    o.health = std::stoi(m[5]);
    o.maxHealth = std::stoi(m[6]);
    o.down = std::stoi(m[7]);
    o.enemies = std::stoi(m[8]);
    o.missionPoints = count(9, -1);
    o.busStops = count(10, -1);
    o.flights = count(11, 0);
    // Group 12 lies inside the flights part, so the height is present exactly when the flight
    // count is.
    o.highestFlight = count(12, 0);
    o.roofKills = count(13, 0);
    o.lockOns = count(14, 0);
    o.propsBurst = count(15, 0);
    o.discs = std::stoi(m[16]);
    o.magic = std::stoi(m[17]);
    return o;
}

RunResult autoplay(const TempDir& scratch, const std::string& dataDir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--autoplay", "--data-dir", dataDir};
    all.insert(all.end(), args.begin(), args.end());
    return runStomptown(all, scratch);
}

void expectBotWon(const RunResult& r, const std::string& level, const std::string& stored) {
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto o = botOutcome(r.out);
    // Stops here without an outcome, since the lines below dereference it. It leaves only this
    // function; the calling test goes on.
    ASSERT_TRUE(o) << r.out << r.err;
    EXPECT_EQ(o->level, level);
    EXPECT_TRUE(o->won) << r.out;
    EXPECT_EQ(o->down, o->enemies) << r.out;
    // Without this, a level reporting 0 of 0 enemies would pass the comparison above.
    EXPECT_GT(o->enemies, 0);
    EXPECT_GT(o->health, 0) << r.out;
    EXPECT_GT(o->secondsLeft, 0) << r.out;
    // It used what a player has besides the fists.
    EXPECT_GT(o->discs, 0) << r.out;
    EXPECT_GT(o->magic, 0) << r.out;

    // Only a person's input: the stick and the buttons, tapped where they are on screen.
    EXPECT_FALSE(r.events("ui", "object", "Level/Canvas/GiantControls/Punch").empty());
    EXPECT_FALSE(r.events("ui", "object", "Level/Canvas/GiantControls/SpinnerButton").empty());
    EXPECT_FALSE(r.events("ui", "object", "Level/Canvas/GiantControls/EffectBtn3").empty());
    EXPECT_FALSE(r.events("ui", "object", "Level/Canvas/WinPanel/Box/Next").empty());

    const auto writes = r.events("store", "key", "savedlevel");
    ASSERT_FALSE(writes.empty()) << "the next-level button stored nothing";
    // Only the last write counts, so earlier writes to the key do not matter.
    EXPECT_EQ(writes.back()["value"], stored);
    const auto scenes = r.events("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["name"], "Level_selection");
    // Non-fatal failures, so one run reports each error and complaint it finds.
    for (const Json& e : r.events("error")) ADD_FAILURE() << e.dump();
    for (const Json& e : r.events("log"))
        if (isDataComplaint(e["text"].get<std::string>())) ADD_FAILURE() << e.dump();
}

}  // namespace st::test
