// The autoplay bot: plays the game as a person would, only with the taps and the stick of the
// touch screen. On the main menu it taps PLAY; on the level selection it picks the furthest level
// open and taps GO; on the loading screen it waits; in a level
// it fights until the win or the loss panel shows. After a win it taps NEXT LEVEL and ends the
// run once the level selection is back; after a loss it ends the run at the loss panel. It asks
// the world to exit when it is done, so the headless runner and the window both stop.
#pragma once

#include "apps/autoplay/Fighter.h"
#include "apps/autoplay/Touch.h"
#include "engine/core/System.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace st::game {
class GameManager;
}

namespace st::autoplay {

struct LevelOutcome {
    std::string level;
    bool won = false;
    float timeLeft = 0.0f;   // seconds on the level's countdown
    int health = 0;          // the form that was out
    int maxHealth = 0;
    int enemies = 0;         // standing when the level began
    int standing = 0;        // standing at the end
    double playedSeconds = 0.0;  // game time from the level's start to the outcome
    // What the level asked of it. Mission points walked into and bus stops reached are left out
    // of the line in a level that has none (-1); flights when it made none.
    int missionPoints = -1;
    int busStops = -1;
    int flights = 0;             // fly mode switched on
    float highestFlight = 0.0f;  // the giant's highest height in fly mode (said with the flights)
    int roofKills = 0;           // enemies felled high above the street (said when any)
    int lockOns = 0;             // slow-motion lock-on cuts begun (said when any)
    int propsBurst = 0;          // breakable props burst (said when any)
    int discs = 0;               // throws made (three discs each)
    int magic = 0;               // magic attacks started
    // "Level3 won: 1:47 left, health 262/300, 19 of 19 enemies down in 73.2 s, 3 mission points,
    // 6 discs, 4 magic"
    std::string line() const;
};

// Who has fallen since the last look, by the height each stood at when last seen standing (a
// fallen body may be gone from the world by the next look, so it is never looked at again).
class FallWatch {
public:
    // How many of those standing at the last look stand no more and stood higher than `height`;
    // then `standing` is remembered for the next look.
    int fallenAbove(const std::vector<GameObject*>& standing, float height);
    void clear() { heights_.clear(); }

private:
    std::map<const GameObject*, float> heights_;
};

class AutoPlayer : public System {
public:
    void readInput(World& world) override;

    bool finished() const { return finished_; }
    const std::optional<LevelOutcome>& outcome() const { return outcome_; }
    // What it is doing now, for a test's message.
    const std::string& doing() const { return doing_; }

private:
    enum class Phase { Playing, ShowingOutcome, LeavingLevel, Done };
    void onMainMenu(World& world);
    void onLevelSelection(World& world);
    void inLevel(World& world, game::GameManager& gm);
    // The disc and the magic, when the fighter says they would pay.
    void useAbilities(World& world, const GameObject& me, const FightMove& move);
    void finish(World& world);
    // Waits this long (real seconds) before the next tap: a person's pace, and the time for a
    // screen to settle.
    bool waiting(World& world) const;
    void pause(World& world, double seconds);

    std::unique_ptr<Touch> touch_;
    std::unique_ptr<Fighter> fighter_;
    std::string scene_;
    Phase phase_ = Phase::Playing;
    double nextActionAt_ = 0.0;
    double levelStartedAt_ = 0.0;
    double nextPunchAt_ = 0.0;
    double nextDiscAt_ = 0.0;
    double nextMagicAt_ = 0.0;
    int magicStep_ = 0;   // 0: the shock wave not chosen yet, 1: the panel is open, 2: chosen
    int magicUsed_ = 0;
    float discsAtStart_ = 0.0f;
    int enemiesAtStart_ = -1;
    int enemiesWoken_ = 0;   // stood up after the start: a mission point's squad
    std::set<const GameObject*> standingBefore_;  // who stood at the last look
    // What the level asks: its mission points (by path; walked into ones in `entered_`), its
    // bus's furthest stop, and the flights made.
    int missionPointsInLevel_ = 0;
    std::set<std::string> entered_;
    bool hasBus_ = false;
    int busStops_ = 0;
    bool wasFlying_ = false;
    int flights_ = 0;
    float highestFlight_ = 0.0f;
    int roofKills_ = 0;
    FallWatch falls_;
    int lockOns_ = 0;
    bool wasSlow_ = false;
    // A flight onto a roof: jumped (waiting for the fly control), rising past the roof with the
    // rise control held, drifting down onto it after leaving fly mode.
    enum class Flight { None, Jumped, Rising, Drifting };
    Flight flight_ = Flight::None;
    double flightSince_ = 0.0;
    float flightTop_ = 0.0f;
    void fly(World& world, const GameObject& me);
    void watchMissions(World& world);
    std::string picked_;
    std::optional<LevelOutcome> outcome_;
    bool finished_ = false;
    std::string doing_;
};

}  // namespace st::autoplay
