// Runs the program's bot (stomptown --autoplay) on the shipped content and reads its outcome
// line back, for the scenario tests that the bot wins levels.
#pragma once

#include "helpers/Stomptown.h"

#include <optional>
#include <string>
#include <vector>

namespace st::test {

// "autoplay: Level4 won: 1:30 left, health 273/300, 19 of 19 enemies down in 89.2 s, 3 bus stops, 6 discs,
// 4 magic": mission points walked into and bus stops reached only in a level that has them,
// flights, roof kills, lock-on cuts and props burst only when there were any.
struct BotOutcome {
    std::string level;
    bool won = false;
    int secondsLeft = 0;
    int health = 0, maxHealth = 0;
    int down = 0, enemies = 0;
    int missionPoints = -1, busStops = -1;  // -1: the level has none
    int flights = 0, highestFlight = 0;  // metres, said with the flights
    int roofKills = 0, lockOns = 0, propsBurst = 0;  // said only when any
    int discs = 0, magic = 0;  // throws made, magic attacks started
};
std::optional<BotOutcome> botOutcome(const std::string& programOutput);

// `stomptown --headless --autoplay --data-dir <dataDir> args...` on the shipped content.
RunResult autoplay(const TempDir& scratch, const std::string& dataDir, const std::vector<std::string>& args = {});

// What a won level shows from the outside: exit status 0, every enemy down with health left,
// the fight fought through the on-screen stick and punch button, the next-level button's
// progress stored (`stored`), the run ended back on the level selection, and no errors or
// complaints about the content's data.
void expectBotWon(const RunResult& r, const std::string& level, const std::string& stored);

}  // namespace st::test
