// The giant form's fields, creation, first frame, per-frame work, steering, jump and landing events.
#include "game/level/PlayerScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyScript.h"

#include <algorithm>
#include <charconv>

namespace st::game {

// Private members are registered through state() and public ones through field(). dead_,
// attackControlsHidden_ and cut_ are not registered at all.
void PlayerScript::describe(Fields<PlayerScript>& f) {
    using P = PlayerScript;
    f.field("groundBreak", &P::groundBreak);
    f.state("h", &P::h);
    f.field("v", &P::v);
    f.state("rigi", &P::rigi);
    f.field("speed", &P::speed);
    f.field("jumpSpeed", &P::jumpSpeed);
    f.state("anim", &P::anim);
    f.field("currentState", &P::currentState);
    f.state("enemy", &P::enemy);
    f.field("enemyStates", &P::enemyStates);
    f.field("startingHealth", &P::startingHealth);
    f.field("currentHealth", &P::currentHealth);
    f.field("healthSlider", &P::healthSlider);
    f.field("rageSlider", &P::rageSlider);
    f.field("DamageImage", &P::DamageImage);
    f.field("flashSpeed", &P::flashSpeed);
    f.field("flashColor", &P::flashColor);
    f.field("damage", &P::damage);
    f.field("amount", &P::amount);
    f.field("random", &P::random);
    f.field("youLose", &P::youLose);
    f.field("Controls", &P::Controls);
    f.field("grounded", &P::grounded);
    f.field("readytoLand", &P::readytoLand);
    f.field("par1", &P::par1);
    f.field("par2", &P::par2);
    f.field("par3", &P::par3);
    f.field("punch", &P::punch);
    f.field("kick", &P::kick);
    f.field("punchButton", &P::punchButton);
    f.field("kickButton", &P::kickButton);
    f.field("timer", &P::timer);
    f.field("idleTime", &P::idleTime);
    f.field("cc", &P::cc);
    f.field("flying", &P::flying);
    f.field("flyingButton", &P::flyingButton);
    f.field("spinner", &P::spinner);
    f.field("spinner2", &P::spinner2);
    f.field("spinner3", &P::spinner3);
    f.field("spinnerShooter", &P::spinnerShooter);
    f.field("spinnerShooter2", &P::spinnerShooter2);
    f.field("spinnerShooter3", &P::spinnerShooter3);
    f.field("shootSpeed", &P::shootSpeed);
    f.field("rayheight", &P::rayheight);
    f.field("rayCaster", &P::rayCaster);
    f.field("playerCam", &P::playerCam);
    f.field("mainCam", &P::mainCam);
    f.field("LockedOn", &P::LockedOn);
    f.field("spinnerNumber", &P::spinnerNumber);
    f.field("spinnerText", &P::spinnerText);
    f.field("Effect1", &P::Effect1);
    f.field("Effect2", &P::Effect2);
    f.field("Effect3", &P::Effect3);
    f.field("Effect4", &P::Effect4);
    f.field("Effect5", &P::Effect5);
    f.field("Effect6", &P::Effect6);
    f.field("Effect7", &P::Effect7);
    f.field("Effect8", &P::Effect8);
    f.field("Effect9", &P::Effect9);
    f.field("Effect10", &P::Effect10);
    f.field("Effect11", &P::Effect11);
    f.field("Effect12", &P::Effect12);
    f.field("Effect13", &P::Effect13);
    f.field("Effect14", &P::Effect14);
    f.field("Effect15", &P::Effect15);
    f.field("EffectBtn1", &P::EffectBtn1);
    f.field("EffectBtn2", &P::EffectBtn2);
    f.field("EffectBtn3", &P::EffectBtn3);
    f.field("EffectBtn4", &P::EffectBtn4);
    f.field("EffectPanel", &P::EffectPanel);
    f.state("isAdsShown", &P::isAdsShown);

    // Delayed calls name their target by these strings: MajicEffect1() passes names such as
    // "PlayAnim1" or "TurnOffAnim7" to invoke(), so a renamed handler must change in both places.
    f.handler("Jump", &P::Jump);
    f.handler("ground", &P::ground);
    f.handler("waitG", &P::waitG);
    f.handler("downForce", &P::downForce);
    f.handler("Punch", &P::Punch);
    f.handler("Kick", &P::Kick);
    f.handler("CollisionOn", &P::CollisionOn);
    f.handler("CollisionOff", &P::CollisionOff);
    f.handler("CollisionOnK", &P::CollisionOnK);
    f.handler("CollisionOffK", &P::CollisionOffK);
    f.handler("particlePlay", &P::particlePlay);
    f.handler("particlePlay2", &P::particlePlay2);
    f.handler("EffectPanelTurnOn", &P::EffectPanelTurnOn);
    f.handler("ChangeMagicEffect", &P::ChangeMagicEffect);
    f.handler("MajicEffect1", &P::MajicEffect1);
    f.handler("PlayAnim1", &P::PlayAnim1);
    f.handler("PlayAnim2", &P::PlayAnim2);
    f.handler("PlayAnim3", &P::PlayAnim3);
    f.handler("PlayAnim4", &P::PlayAnim4);
    f.handler("PlayAnim5", &P::PlayAnim5);
    f.handler("PlayAnim6", &P::PlayAnim6);
    f.handler("PlayAnim8", &P::PlayAnim8);
    f.handler("PlayAnim9", &P::PlayAnim9);
    f.handler("PlayAnim16", &P::PlayAnim16);
    f.handler("TurnOffAnim3", &P::TurnOffAnim3);
    f.handler("TurnOffAnim4", &P::TurnOffAnim4);
    f.handler("TurnOffAnim7", &P::TurnOffAnim7);
    f.handler("TurnOffAnim9", &P::TurnOffAnim9);
    f.handler("animate", &P::animate);
    f.handler("Throw", &P::Throw);
}

namespace {

// A count as the label shows it: whole numbers without decimals (15, not 15.0).
std::string countText(float n) {
    // to_chars writes the shortest text that reads back as n, so 2.5f gives "2.5". It adds no
    // terminator, so the string is built from the range buf to end.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

void PlayerScript::showDiscCount() {
    // The clamp touches only the label: a spinnerNumber of -1 shows as 0 and stays -1. update()
    // calls this every frame, so code that changes the count need not refresh the text.
    spinnerText.with([this](Text& label) { label.setText(countText(std::max(0.0f, spinnerNumber))); });
}

void PlayerScript::awake() {
    currentHealth = startingHealth;
    showDiscCount();
}

void PlayerScript::start() {
    cc.set(gameObject().getComponent<CharacterController>());
    // A controller that has not moved yet has no ground test; a move of nothing takes one from
    // the pose the scene gave, so a giant standing at the start does not count as airborne
    // (which would make it jump on the first frame).
    if (CharacterController* controller = cc.get()) controller->move(Vec3(0.0f));
    anim.set(gameObject().getComponent<Animator>());
    // The body downForce pushes: the one the scene names, else the form's own.
    if (!rigi) rigi.set(gameObject().getComponent<RigidBody>());
}

// Runs ahead of lateUpdate(), so h and v here are still the values read in the previous frame.
void PlayerScript::update() {
    showDiscCount();
    // Throw() starts the cut and returns; this per-frame call follows it from there, and gets
    // mainCam because Throw() switched that object off.
    cut_.watch(world(), mainCam);

    Animator* a = anim.get();
    auto setDance = [a](bool on) {
        if (a) a->setBool("Dance", on);
    };
    if (currentState == BruteAnimationStates::Idle) {
        // With idleTime 1 the dance starts once more than 7 units of deltaTime have added up; with
        // idleTime 2 it takes half as long, 3.5.
        timer += idleTime * deltaTime();
        if (timer > 7.0f) setDance(true);
        // Only right and forward end the dance.
        if (h > 0.0f || v > 0.0f) {
            // Comes after the test above so that input wins: with timer at 7.2 and h at 1, Dance
            // goes true and then false within the same frame.
            timer = 0.0f;
            setDance(false);
        }
    }
    // These states restart the idle count from zero. In a state that is not listed, the count
    // keeps its value and goes on from there at the next Idle.
    switch (currentState) {
        case BruteAnimationStates::Punch:
        case BruteAnimationStates::Kick:
        case BruteAnimationStates::Jump:
        case BruteAnimationStates::Gothit:
            timer = 0.0f;
            setDance(false);
            break;
        default: break;
    }

    if (a && world().input().getKey("x")) a->setTrigger("Punch");
}

void PlayerScript::lateUpdate() {
    const InputState& input = world().input();
    // The axes are stored before the controller test, so update() gets fresh values even on an
    // object without a controller.
    h = input.getAxis("Horizontal");
    v = input.getAxis("Vertical");

    // Every step below asks the ground test again; without a character controller they do nothing.
    CharacterController* controller = cc.get();
    if (!controller) return;
    auto onGround = [controller] { return controller->isGrounded(); };
    Animator* a = anim.get();
    auto setFlag = [a](const char* name, bool value) {
        if (a) a->setBool(name, value);
    };

    // v is compared with exact zero, so 0.01 already counts as running, and so does backward.
    // Running clears both turn flags: v = 0.5 with h = 1 runs without TurnRight.
    if (onGround() && v != 0.0f) {
        setFlag("Run", true);
        setFlag("TurnRight", false);
        setFlag("TurnLeft", false);
    }
    if (onGround() && v == 0.0f && h == 0.0f) {
        setFlag("Run", false);
        setFlag("TurnRight", false);
        setFlag("TurnLeft", false);
    }
    if (onGround() && v == 0.0f && h > 0.0f) setFlag("TurnRight", true);
    if (onGround() && v == 0.0f && h < 0.0f) setFlag("TurnLeft", true);
    // Tests the ground, not the Jump() control, so stepping off a ledge raises the flag too. While
    // flying is set, neither this block nor the next touches Jump or flyingButton.
    if (!onGround() && !flying) {
        setFlag("Jump", true);
        flyingButton.setActive(true);
    }
    if (onGround() && !flying) {
        // This also takes back the flag that Jump() set if the form is still on the ground when
        // this step runs.
        setFlag("Jump", false);
        flyingButton.setActive(false);
        restoreAttackControls();
    }
}

// A jump that does not lead into flight gives the punch and kick controls back once the form
// stands again outside its jump states (a jump refused by the animator gives them back at once).
void PlayerScript::restoreAttackControls() {
    // Called on every grounded frame while not flying, so the flag makes the restore happen once
    // per Jump(). After death the controls stay hidden, and in the Jump state the restore waits
    // for a later grounded frame.
    if (!attackControlsHidden_ || dead_ || currentState == BruteAnimationStates::Jump) return;
    attackControlsHidden_ = false;
    punchButton.setActive(true);
    kickButton.setActive(true);
}

// Raises only the animator flag and applies no force itself. The hidden controls are recorded in
// attackControlsHidden_, without which restoreAttackControls() would return early and leave them
// hidden.
void PlayerScript::Jump() {
    anim.call(&Animator::setBool, "Jump", true);
    punchButton.setActive(false);
    kickButton.setActive(false);
    attackControlsHidden_ = true;
}

void PlayerScript::ground() {
    // kIdentity keeps the crack unrotated whichever way the form faces. Each call spawns its own
    // copy, and the delayed destroy removes that copy, leaving the template for the next landing.
    if (GameObject* crack = world().spawn(groundBreak, transform().position(), kIdentity))
        world().destroy(*crack, 5.0f);
}

void PlayerScript::waitG() { groundBreak.setActive(false); }

// The minus sign turns a positive jumpSpeed into a downward push: 100 gives (0, -100, 0).
void PlayerScript::downForce() { rigi.call(&RigidBody::addForce, Vec3(0.0f, -jumpSpeed, 0.0f), ForceMode::Force); }

}  // namespace st::game
