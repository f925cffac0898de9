// The level controller: counts the enemies still standing (active "Surrender" markers), runs the
// level's countdown on the timer label, declares the loss when time runs out and the win two
// seconds after no marker is left. Also carries the fly-mode toggle of the giant form.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/PlayerScript.h"

#include <string>

namespace st::game {

class GameManager : public Behaviour {
    ST_COMPONENT(GameManager)
public:
    ObjectLink win;                   // not read
    int enemyCount = 0;               // active "Surrender" objects, rewritten every frame
    ObjectLink youWin;                // win panel
    ObjectLink Brute;                 // the giant form's object
    ObjectLink humanBrute;            // the human form's object
    ComponentLink<Slider> rageSlider;  // rage meter, filled by rageFull
    float timer = 0.0f;               // not read
    float humanTimer = 0.0f;          // not read
    ObjectLink rageButton;            // not read
    Vec3 brutePosition{0.0f};         // not read
    Vec3 humanPosition{0.0f};         // not read
    ObjectLink bruteCamera;           // not read
    ObjectLink humanCamera;           // not read
    bool Transform = false;           // not read
    ComponentLink<ParticleEffect> par, par2;  // not read
    ObjectLink Punch, Kick, Jump;     // the giant form's controls, hidden in fly mode
    ObjectLink HumanPunch, HumanKick, HumanJump;  // not read
    float rageValue = 0.0f;           // not read
    ObjectLink flyButton;             // not read
    ObjectLink spinnerButton;         // hidden in fly mode
    ComponentLink<PlayerScript> playerScript;  // the giant form: fly mode writes its `flying`
    ObjectLink flyUp, flyDown;        // rise and descend controls, shown in fly mode
    ComponentLink<Animator> anim;     // the giant form's animator: flag "Fly"

private:
    bool Shift = false;  // fly mode is on

public:
    ComponentLink<Text> timerLabel;  // shows the countdown
    float time = 0.0f;               // seconds left; the scene gives the level's time limit

private:
    int minutes = 0;
    int seconds = 0;

public:
    int time2 = 0;               // whole seconds left as of the last refresh
    bool islevelfailed = false;  // the countdown ran out
    ObjectLink youLose;          // loss panel
    ObjectLink Controls, controls2;  // on-screen controls, hidden at the loss
    ObjectLink Clock;                // not read
    ObjectLink post1;                // not read
    ComponentLink<PostProcessProfile> post;  // its vignette marks fly mode
    ObjectLink MagicDetectButton1, MagicDetectButton2, MagicDetectButton3, MagicDetectButton4;
    ObjectLink WeaponChangeButton;  // hidden when the controller starts

private:
    bool isAdsShown = false;  // at most one advert per level run
    // The countdown turns red in its last ten seconds; the label's own colour otherwise.
    Color timerColour_{1, 1, 1, 1};
    bool timerColourKept_ = false;

public:
    static void describe(Fields<GameManager>& f);

    void start() override;
    void update() override;

    // Two seconds after the last marker went: level-complete cue, win panel, clock stopped,
    // one advert per run. Does nothing once a player form is dead.
    void won();
    // Shows the win panel only.
    void Win();
    void RestartGame();
    void rageFull();
    // Enters or leaves fly mode.
    void flyFunction();

    // Whether one of the player's forms has died this run: the giant form linked by
    // `playerScript`, the forms on the objects `Brute` and `humanBrute`, and every active
    // object tagged "Player".
    bool playerFormDead() const;

private:
    void declareLoss();
    void showAdvertOnce();
};

}  // namespace st::game
