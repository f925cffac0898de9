/*
 * Runs a level's outcome and the giant's fly mode. On each frame update counts the objects tagged
 * Surrender and advances the countdown; no such objects left leads to won after a delay, an
 * expired countdown to declareLoss. Both endings show a panel, stop the clock and share one advert
 * through isAdsShown. Apart from that, flyFunction switches the controls, the giant, its animator
 * and the vignette together, with Shift remembering which mode is on.
 */
#include "game/level/GameManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/flow/AudioManager.h"
#include "game/flow/FlowSteps.h"
#include "game/level/HumanScript.h"
#include "game/monetisation/AdsNetwork.h"
#include "game/shared/Names.h"

#include <cstdio>

namespace st::game {

void GameManager::describe(Fields<GameManager>& f) {
    f.field("win", &GameManager::win);
    f.field("enemyCount", &GameManager::enemyCount);
    f.field("youWin", &GameManager::youWin);
    f.field("Brute", &GameManager::Brute);
    f.field("humanBrute", &GameManager::humanBrute);
    f.field("rageSlider", &GameManager::rageSlider);
    f.field("timer", &GameManager::timer);
    f.field("humanTimer", &GameManager::humanTimer);
    f.field("rageButton", &GameManager::rageButton);
    f.field("brutePosition", &GameManager::brutePosition);
    f.field("humanPosition", &GameManager::humanPosition);
    f.field("bruteCamera", &GameManager::bruteCamera);
    f.field("humanCamera", &GameManager::humanCamera);
    f.field("Transform", &GameManager::Transform);
    f.field("par", &GameManager::par);
    f.field("par2", &GameManager::par2);
    f.field("Punch", &GameManager::Punch);
    f.field("Kick", &GameManager::Kick);
    f.field("Jump", &GameManager::Jump);
    f.field("HumanPunch", &GameManager::HumanPunch);
    f.field("HumanKick", &GameManager::HumanKick);
    f.field("HumanJump", &GameManager::HumanJump);
    f.field("rageValue", &GameManager::rageValue);
    f.field("flyButton", &GameManager::flyButton);
    f.field("spinnerButton", &GameManager::spinnerButton);
    f.field("playerScript", &GameManager::playerScript);
    f.field("flyUp", &GameManager::flyUp);
    f.field("flyDown", &GameManager::flyDown);
    f.field("anim", &GameManager::anim);
    f.state("Shift", &GameManager::Shift);
    f.field("timerLabel", &GameManager::timerLabel);
    f.field("time", &GameManager::time);
    f.state("minutes", &GameManager::minutes);
    f.state("seconds", &GameManager::seconds);
    f.field("time2", &GameManager::time2);
    f.field("islevelfailed", &GameManager::islevelfailed);
    f.field("youLose", &GameManager::youLose);
    f.field("Controls", &GameManager::Controls);
    f.field("controls2", &GameManager::controls2);
    f.field("Clock", &GameManager::Clock);
    f.field("post1", &GameManager::post1);
    f.field("post", &GameManager::post);
    f.field("MagicDetectButton1", &GameManager::MagicDetectButton1);
    f.field("MagicDetectButton2", &GameManager::MagicDetectButton2);
    f.field("MagicDetectButton3", &GameManager::MagicDetectButton3);
    f.field("MagicDetectButton4", &GameManager::MagicDetectButton4);
    f.field("WeaponChangeButton", &GameManager::WeaponChangeButton);
    f.state("isAdsShown", &GameManager::isAdsShown);
    f.handler("won", &GameManager::won);
    f.handler("Win", &GameManager::Win);
    f.handler("RestartGame", &GameManager::RestartGame);
    f.handler("rageFull", &GameManager::rageFull);
    f.handler("flyFunction", &GameManager::flyFunction);
}

void GameManager::start() { WeaponChangeButton.setActive(false); }

void GameManager::update() {
    enemyCount = static_cast<int>(world().countActiveWithTag(tags::Surrender));
    // The delay leaves two seconds in which the player can still die, which is why won checks for
    // a dead form itself.
    if (enemyCount == 0) invoke("won", 2.0f);

    if (!islevelfailed) {
        time -= deltaTime();
        // These come from time2 as the previous frame left it, so the label trails the countdown
        // by one frame: 125 gives 2 and 5, shown as "2:05".
        minutes = time2 / 60;
        seconds = time2 % 60;
    }
    // The loss waits until time2 turns negative, which truncation delays until time reaches -1.
    // The label therefore stays at "0:00" for about two seconds and does not show a negative
    // value.
    if (time2 >= 0) {
        if (islevelfailed) return;
        time2 = saturatingInt(time);  // truncates toward zero: 0 while time lies in (-1, 1)
        char label[32];
        std::snprintf(label, sizeof label, "%d:%02d", minutes, seconds);
        // On the first frame the label comes from the initial time2, which need not agree with
        // time. The second test keeps such a low value from turning the text red while plenty of
        // time remains.
        const bool lastSeconds = minutes * 60 + seconds <= 10 && time <= 11.0f;  // what the label shows
        timerLabel.with([&](Text& t) {
            t.setText(label);
            // The label's own colour is taken once, before the first tint, so that it can be
            // restored and its alpha kept under the red.
            if (!timerColourKept_) timerColour_ = t.color, timerColourKept_ = true;
            t.color = lastSeconds ? Color{1.0f, 0.25f, 0.2f, timerColour_.a} : timerColour_;
        });
        if (time2 >= 0) return;
    }
    if (islevelfailed) return;
    declareLoss();
}

// Setting islevelfailed ends the countdown for good: later updates return before reaching this
// call, so the loss is declared once per countdown.
void GameManager::declareLoss() {
    islevelfailed = true;
    youLose.setActive(true);
    showAdvertOnce();
    setAudioPaused(world(), true);
    Controls.setActive(false);
    controls2.setActive(false);
    world().setTimeScale(0.0f);
}

// won and declareLoss both come through here, and the flag is raised before the request, so this
// manager asks for one advert at most, whichever ending calls first or repeats.
void GameManager::showAdvertOnce() {
    if (isAdsShown) return;
    isAdsShown = true;
    flow::showAdvert(1);
}

namespace {
// An object may carry either form's script, so both are tried; a missing object or one with
// neither script counts as not dead.
bool formOnObjectDead(const GameObject* o) {
    if (!o) return false;
    if (auto* giant = o->getComponent<PlayerScript>(); giant && giant->isDead()) return true;
    if (auto* human = o->getComponent<HumanScript>(); human && human->isDead()) return true;
    return false;
}
}  // namespace

// One dead form is enough. The linked forms are tried first, then the objects tagged Player, so a
// form that no link points to can still be noticed.
bool GameManager::playerFormDead() const {
    if (const PlayerScript* giant = playerScript.get(); giant && giant->isDead()) return true;
    if (formOnObjectDead(Brute.get()) || formOnObjectDead(humanBrute.get())) return true;
    for (const GameObject* o : world().findAllWithTag(tags::Player))
        if (formOnObjectDead(o)) return true;
    return false;
}

void GameManager::won() {
    // A run the player has lost by dying stays lost: no cue, no win panel, no advert.
    if (playerFormDead()) return;
    AudioManager::cue(&AudioManager::levelCompleteSound);
    youWin.setActive(true);
    world().setTimeScale(0.0f);
    showAdvertOnce();
}

// Shows the panel alone: unlike won, it neither checks for a death nor stops the clock, gives a
// cue or asks for an advert.
void GameManager::Win() { youWin.setActive(true); }

void GameManager::RestartGame() { flow::loadScene(world(), scenes::Levels[0]); }

void GameManager::rageFull() { rageSlider.call(&Slider::setValue, 100.0f); }

// A toggle on Shift, called by the fly control and by FlightLanding. Shift, the giant's flying
// flag and the animator's "Fly" have to change together: FlightLanding calls this only while
// flying is set and relies on the call taking the branch that ends the flight. Whatever one branch
// switches, the other has to switch back.
void GameManager::flyFunction() {
    PlayerScript* giant = playerScript.get();
    if (!Shift) {
        // Attack and jump controls are hidden for the flight, and the rise and descend controls
        // take their place.
        for (const ObjectLink* c : {&MagicDetectButton1, &MagicDetectButton2, &MagicDetectButton3,
                                    &MagicDetectButton4, &Jump, &Punch, &Kick, &spinnerButton})
            c->setActive(false);
        flyUp.setActive(true);
        flyDown.setActive(true);
        if (giant) giant->flying = true;
        anim.call(&Animator::setBool, "Fly", true);
        post.call(&PostProcessProfile::setVignette, true);
        Shift = true;
    } else {
        if (giant) giant->flying = false;
        // The four buttons return to a fixed arrangement, 2 and 4 shown, 1 and 3 hidden, whatever
        // was visible before take-off.
        MagicDetectButton1.setActive(false);
        MagicDetectButton2.setActive(true);
        MagicDetectButton3.setActive(false);
        MagicDetectButton4.setActive(true);
        Jump.setActive(true);
        Punch.setActive(true);
        spinnerButton.setActive(true);
        Kick.setActive(true);
        flyUp.setActive(false);
        flyDown.setActive(false);
        anim.call(&Animator::setBool, "Fly", false);
        post.call(&PostProcessProfile::setVignette, false);
        Shift = false;
    }
}

}  // namespace st::game
