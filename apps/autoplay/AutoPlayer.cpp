#include "apps/autoplay/AutoPlayer.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/level/GameManager.h"
#include "game/level/HumanScript.h"
#include "game/enemies/ForceImpact.h"
#include "game/level/PlayerScript.h"
#include "game/missions/BusParking.h"
#include "game/missions/MissionPointScript.h"
#include "game/shared/Names.h"

#include <cmath>
#include <cstdio>

namespace st::autoplay {

namespace {

// The controls, by their place in the scenes.
constexpr const char* kPlay = "Canvas/PlayButton";
constexpr const char* kGo = "Canvas/GoButton";
constexpr const char* kRatePrompt = "Canvas/RatePanel";              // offered on the selection screen
constexpr const char* kRateLater = "Canvas/RatePanel/Box/Later";
constexpr const char* kRateStar = "Canvas/RatePanel/Box/Star3";     // the answers wait for a rating
constexpr const char* kStick = "Canvas/GiantControls/Joystick";
constexpr const char* kPunch = "Canvas/GiantControls/Punch";
constexpr const char* kDisc = "Canvas/GiantControls/SpinnerButton";
constexpr const char* kMagicOpen = "Canvas/GiantControls/MagicOpen";
constexpr const char* kShockChoice = "Canvas/GiantControls/EffectPanel/Choice3";
constexpr const char* kShock = "Canvas/GiantControls/EffectBtn3";
constexpr const char* kJump = "Canvas/GiantControls/Jump";
constexpr const char* kFly = "Canvas/GiantControls/FlyButton";
constexpr const char* kFlyUp = "Canvas/GiantControls/FlyUp";
constexpr const char* kToGiant = "HumanCanvas/HumanControls/SwitchForm";
constexpr const char* kNext = "Box/Next";  // in the win panel

constexpr double kSettle = 0.6;        // a new screen is looked at this long before the first tap
constexpr double kBetweenTaps = 0.5;
constexpr double kPunchEvery = 0.15;
constexpr double kDiscEvery = 1.5;    // real seconds between throws
constexpr double kMagicEvery = 6.0;   // the shock wave lasts 4.5 s of game clock
constexpr double kOutcomeShown = 1.5;  // the win or loss panel is looked at this long
// A flight onto a roof: the bot rises this far above the roof before it leaves fly mode; the
// fall from there carries the giant forward (4 m/s) far enough onto the roof.
constexpr float kAboveRoof = 9.0f;
constexpr double kJumpGivesUp = 3.0;   // real seconds: the jump never left the ground
constexpr double kRiseGivesUp = 15.0;
constexpr double kDriftGivesUp = 8.0;
// An enemy that falls this high above the street fell on a roof.
constexpr float kRoofHeight = 10.0f;

std::string clockText(float seconds) {
    const int s = std::max(0, saturatingInt(std::floor(seconds)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

// The health of the form that is out (the giant's when neither is).
void readHealth(World& world, int& health, int& maxHealth) {
    if (GameObject* me = world.findWithTag("Player")) {
        if (auto* h = me->getComponent<game::HumanScript>()) {
            health = h->currentHealth, maxHealth = h->startingHealth;
            return;
        }
        if (auto* g = me->getComponent<game::PlayerScript>()) {
            health = g->currentHealth, maxHealth = g->startingHealth;
            return;
        }
    }
    const auto& giants = world.allOfType<game::PlayerScript>();
    if (!giants.empty()) health = giants.front()->currentHealth, maxHealth = giants.front()->startingHealth;
}

}  // namespace

std::string LevelOutcome::line() const {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s %s: %s left, health %d/%d, %d of %d enemies down in %.1f s", level.c_str(),
                  won ? "won" : "lost", clockText(timeLeft).c_str(), health, maxHealth, enemies - standing, enemies,
                  playedSeconds);
    std::string out = buf;
    auto count = [&out](int n, const char* one, const char* many) {
        out += ", " + std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (missionPoints >= 0) count(missionPoints, "mission point", "mission points");
    if (busStops >= 0) count(busStops, "bus stop", "bus stops");
    if (flights > 0) {
        count(flights, "flight", "flights");
        out += " (up to " + std::to_string(saturatingInt(std::round(highestFlight))) + " m)";
    }
    if (roofKills > 0) count(roofKills, "roof kill", "roof kills");
    if (lockOns > 0) count(lockOns, "lock-on", "lock-ons");
    if (propsBurst > 0) count(propsBurst, "prop burst", "props burst");
    count(discs, "disc", "discs");
    count(magic, "magic", "magic");
    return out;
}

int FallWatch::fallenAbove(const std::vector<GameObject*>& standing, float height) {
    std::map<const GameObject*, float> now;
    for (const GameObject* e : standing) now[e] = e->transform().position().y;
    int fallen = 0;
    for (const auto& [e, y] : heights_)
        if (!now.count(e) && y > height) ++fallen;
    heights_ = std::move(now);
    return fallen;
}

bool AutoPlayer::waiting(World& world) const { return world.clock().unscaledTime < nextActionAt_; }
void AutoPlayer::pause(World& world, double seconds) { nextActionAt_ = world.clock().unscaledTime + seconds; }

void AutoPlayer::finish(World& world) {
    if (touch_) touch_->letGo();
    finished_ = true;
    world.requestExit();
}

void AutoPlayer::readInput(World& world) {
    if (finished_) return;
    if (!touch_) touch_ = std::make_unique<Touch>(world);
    const auto* scenes = world.system<SceneManager>();
    const std::string scene = scenes ? scenes->activeSceneName() : std::string();
    if (scene != scene_) {
        scene_ = scene;
        touch_->letGo();
        fighter_ = std::make_unique<Fighter>(world);
        enemiesAtStart_ = -1;
        enemiesWoken_ = 0;
        standingBefore_.clear();
        missionPointsInLevel_ = 0;
        entered_.clear();
        hasBus_ = false;
        busStops_ = 0;
        wasFlying_ = false;
        flights_ = 0;
        highestFlight_ = 0.0f;
        roofKills_ = 0;
        falls_.clear();
        lockOns_ = 0;
        wasSlow_ = false;
        flight_ = Flight::None;
        magicStep_ = 0;
        magicUsed_ = 0;
        picked_.clear();
        pause(world, kSettle);
    }
    if (scene == game::scenes::MainMenu) return onMainMenu(world);
    if (scene == game::scenes::LevelSelection) return onLevelSelection(world);
    if (const auto& managers = world.allOfType<game::GameManager>(); !managers.empty())
        return inLevel(world, *managers.front());
    doing_ = "waiting on " + scene;
}

void AutoPlayer::onMainMenu(World& world) {
    if (waiting(world)) return;
    doing_ = "tapping PLAY";
    touch_->tap(kPlay);
    pause(world, kBetweenTaps * 2);
}

void AutoPlayer::onLevelSelection(World& world) {
    if (waiting(world)) return;
    if (phase_ == Phase::LeavingLevel) {
        doing_ = "back at the level selection";
        return finish(world);
    }
    // The rate prompt covers the screen until it is answered: the bot gives three stars, then
    // answers later.
    if (touch_->control(kRatePrompt)) {
        const GameObject* later = touch_->control(kRateLater);
        const Button* b = later ? later->getComponent<Button>() : nullptr;
        const bool rated = b && b->accepts();
        doing_ = rated ? "answering the rate prompt: later" : "rating the game: three stars";
        touch_->tap(rated ? kRateLater : kRateStar);
        return pause(world, kBetweenTaps);
    }
    // The furthest level whose button no lock covers.
    int open = 1;
    for (int n = 2; n <= static_cast<int>(game::scenes::Levels.size()); ++n) {
        if (touch_->control("Canvas/Locks/Lock" + std::to_string(n))) break;
        open = n;
    }
    const std::string level(game::scenes::Levels[static_cast<size_t>(open - 1)]);
    if (picked_ != level) {
        doing_ = "picking " + level;
        touch_->tap("Canvas/Levels/" + level);
        picked_ = level;
    } else {
        doing_ = "tapping GO";
        touch_->tap(kGo);
        picked_.clear();  // still here at the next look: pick it again
    }
    pause(world, kBetweenTaps);
}

void AutoPlayer::watchMissions(World& world) {
    for (game::MissionPoint* p : world.allOfType<game::MissionPoint>())
        if (p->Check || p->npcCam.activeInHierarchy()) entered_.insert(p->gameObject().path());
    // A level's stops may share one mission or each have its own.
    int stops = 0;
    for (game::busparking* b : world.allOfType<game::busparking>()) stops += b->stopIndex();
    busStops_ = std::max(busStops_, stops);
    const auto& giants = world.allOfType<game::PlayerScript>();
    const bool flying = !giants.empty() && giants.front()->flying;
    if (flying && !wasFlying_) ++flights_;
    wasFlying_ = flying;
    if (flying) highestFlight_ = std::max(highestFlight_, giants.front()->transform().position().y);
}

void AutoPlayer::inLevel(World& world, game::GameManager& gm) {
    const std::vector<GameObject*> standingNow = Fighter::standing(world);
    if (enemiesAtStart_ < 0) {
        enemiesAtStart_ = static_cast<int>(standingNow.size());
        standingBefore_.insert(standingNow.begin(), standingNow.end());
        levelStartedAt_ = world.time();
        phase_ = Phase::Playing;
        const auto giants = world.findAllOfType<game::PlayerScript>();
        discsAtStart_ = giants.empty() ? 0.0f : giants.front()->spinnerNumber;
        missionPointsInLevel_ = static_cast<int>(world.allOfType<game::MissionPoint>().size());
        hasBus_ = !world.allOfType<game::busparking>().empty();
    }
    GameObject* winPanel = gm.youWin.get();
    const bool won = winPanel && winPanel->activeInHierarchy();
    const bool lost = gm.youLose.get() && gm.youLose.get()->activeInHierarchy();

    if (phase_ == Phase::Playing) {
        // Whoever stands now and did not at the last look has woken (the fallen never rise).
        for (const GameObject* e : standingNow)
            if (!standingBefore_.count(e)) ++enemiesWoken_;
        // Whoever stood at the last look and does not now has fallen: on a roof, if it stood high.
        roofKills_ += falls_.fallenAbove(standingNow, kRoofHeight);
        const std::set<const GameObject*> stands(standingNow.begin(), standingNow.end());
        // The lock-on's slow motion (0.2) begun: a throw at a "Target", or a disc into a zone.
        const bool slow = std::abs(world.timeScale() - 0.2f) < 1e-3f;
        if (slow && !wasSlow_) ++lockOns_;
        wasSlow_ = slow;
        standingBefore_ = stands;
        watchMissions(world);
        if (won || lost) {
            LevelOutcome o;
            o.level = scene_;
            o.won = won;
            o.timeLeft = gm.time;
            readHealth(world, o.health, o.maxHealth);
            o.enemies = enemiesAtStart_ + enemiesWoken_;
            o.standing = static_cast<int>(standingNow.size());
            o.playedSeconds = world.time() - levelStartedAt_;
            const auto giants = world.findAllOfType<game::PlayerScript>();
            o.discs = giants.empty() ? 0 : static_cast<int>(std::lround(discsAtStart_ - giants.front()->spinnerNumber));
            o.magic = magicUsed_;
            o.missionPoints = missionPointsInLevel_ > 0 ? static_cast<int>(entered_.size()) : -1;
            o.busStops = hasBus_ ? busStops_ : -1;
            o.flights = flights_;
            o.highestFlight = highestFlight_;
            o.roofKills = roofKills_;
            o.lockOns = lockOns_;
            // A prop that burst is gone three seconds later (one burst in the last three is not
            // counted).
            for (const game::ForceImpact* f : world.allOfType<game::ForceImpact>())
                if (!f->gameObject().activeSelf()) ++o.propsBurst;
            outcome_ = o;
            doing_ = o.line();
            touch_->letGo();
            phase_ = Phase::ShowingOutcome;
            pause(world, kOutcomeShown);
            return;
        }
        GameObject* me = world.findWithTag("Player");
        if (!me) return;
        const double now = world.clock().unscaledTime;
        if (me->getComponent<game::HumanScript>()) {
            // The bot fights as the giant: out of the human form first.
            touch_->letGo();
            if (!waiting(world)) {
                doing_ = "switching to the giant";
                touch_->tap(kToGiant);
                pause(world, kBetweenTaps * 2);
            }
            return;
        }
        if (flight_ != Flight::None) return fly(world, *me);
        const Animator* anim = me->getComponent<Animator>();
        const FightMove move = fighter_->next(*me, anim && anim->currentStateName() == "Run");
        doing_ = move.note;
        if (move.jump) {
            // At the foot of a building, facing it: jump, then fly up past its roof.
            touch_->letGo();
            if (touch_->tap(kJump)) {
                flight_ = Flight::Jumped;
                flightSince_ = now;
                flightTop_ = move.roofTop;
            }
            return;
        }
        touch_->stick(kStick, move.stick);
        if (move.punch && now >= nextPunchAt_) {
            touch_->tap(kPunch);
            nextPunchAt_ = now + kPunchEvery;
        }
        useAbilities(world, *me, move);
        return;
    }

    if (waiting(world)) return;
    if (!outcome_ || !outcome_->won) {
        doing_ = "lost at the loss panel";
        return finish(world);
    }
    // NEXT LEVEL, again if an advert took the tap.
    doing_ = "tapping NEXT LEVEL";
    if (Transform* next = winPanel ? winPanel->transform().find(kNext) : nullptr) touch_->tap(next->gameObject());
    phase_ = Phase::LeavingLevel;
    pause(world, kBetweenTaps * 2);
}

void AutoPlayer::fly(World& world, const GameObject& me) {
    const double now = world.clock().unscaledTime;
    const auto* giant = me.getComponent<game::PlayerScript>();
    const float y = me.transform().position().y;
    if (!giant) {
        flight_ = Flight::None;
        return;
    }
    switch (flight_) {
        case Flight::Jumped:
            // In the air: the fly control shows; it switches fly mode on.
            doing_ = "jumping for the roof";
            if (!giant->flying && touch_->control(kFly)) {
                if (touch_->tap(kFly)) flight_ = Flight::Rising, flightSince_ = now;
            } else if (now - flightSince_ > kJumpGivesUp) {
                flight_ = Flight::None;
            }
            return;
        case Flight::Rising:
            // The rise control held until well above the roof, then fly mode off: the giant
            // falls forward onto it.
            doing_ = "rising above the roof";
            if (!touch_->holding() && giant->flying) touch_->hold(kFlyUp);
            if (y > flightTop_ + kAboveRoof || now - flightSince_ > kRiseGivesUp) {
                touch_->release();
                if (!giant->flying || touch_->tap(kFly)) flight_ = Flight::Drifting, flightSince_ = now;
            }
            return;
        case Flight::Drifting: {
            doing_ = "drifting onto the roof";
            // Down once the fall has landed (the ground test alone still says what it said at
            // the take-off for a moment).
            const auto* cc = me.getComponent<CharacterController>();
            const auto* anim = me.getComponent<Animator>();
            const bool falling = anim && (anim->currentStateName() == "Fall" || anim->currentStateName() == "Fly");
            if ((cc && cc->isGrounded() && !giant->flying && !falling && now - flightSince_ > 0.3) ||
                now - flightSince_ > kDriftGivesUp)
                flight_ = Flight::None;
            return;
        }
        case Flight::None: return;
    }
}

void AutoPlayer::useAbilities(World& world, const GameObject& me, const FightMove& move) {
    const auto* giant = me.getComponent<game::PlayerScript>();
    if (!giant) return;
    const double now = world.clock().unscaledTime;
    if (move.disc && !move.punch && giant->spinnerNumber > 0.0f && now >= nextDiscAt_) {
        if (touch_->tap(kDisc)) nextDiscAt_ = now + kDiscEvery;
        return;  // one tap a frame
    }
    if (magicStep_ == 1) {
        // The panel opened last time: choose the shock wave.
        if (touch_->tap(kShockChoice)) magicStep_ = 2;
        else magicStep_ = 0;
        return;
    }
    if (!move.magic || now < nextMagicAt_) return;
    if (magicStep_ == 0) {
        if (touch_->tap(kMagicOpen)) magicStep_ = 1;
        return;
    }
    // Its guard is the shock wave itself: while it plays, the control starts nothing.
    const bool ready = !giant->Effect13.activeSelf();
    if (touch_->tap(kShock)) {
        if (ready) ++magicUsed_;
        nextMagicAt_ = now + kMagicEvery;
    }
}

}  // namespace st::autoplay
