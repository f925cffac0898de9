// The giant form's magic: the selection panel shows one of the four attack controls, and an
// attack plays its animation state and switches on its prepared effect object, at once or by a
// handler scheduled on the game clock. While an attack's guard object is active it does nothing.
#include "game/level/PlayerScript.h"

#include "engine/animation/Animator.h"
#include "game/flow/AudioManager.h"

namespace st::game {

void PlayerScript::EffectPanelTurnOn() {
    if (EffectPanel.activeSelf()) return;
    AudioManager::cue(&AudioManager::buttonSound);
    EffectPanel.setActive(true);
}

void PlayerScript::ChangeMagicEffect(int effect) {
    if (effect >= 1 && effect <= 4) {
        const ObjectLink* controls[] = {&EffectBtn1, &EffectBtn2, &EffectBtn3, &EffectBtn4};
        for (int k = 1; k <= 4; ++k) controls[k - 1]->setActive(k == effect);
    }
    AudioManager::cue(&AudioManager::buttonSound1);
    if (EffectPanel.activeSelf()) EffectPanel.setActive(false);
}

namespace {

// One attack: the object whose activity guards it, the state it plays, and what follows: a
// handler after a delay, or (no handler) the object switched on at once.
struct Attack {
    int number;
    ObjectLink PlayerScript::*guard;
    const char* state;
    const char* handler;  // nullptr: `now` is activated at once
    float delay;
    ObjectLink PlayerScript::*now;
};

const Attack kAttacks[] = {
    {1, &PlayerScript::Effect1, "Attack1", "PlayAnim1", 0.5f, nullptr},
    {2, &PlayerScript::Effect2, "Attack2", "PlayAnim2", 0.5f, nullptr},
    {3, &PlayerScript::Effect3, "Attack3", "PlayAnim3", 0.1f, nullptr},
    {4, &PlayerScript::Effect4, "Attack4", "PlayAnim4", 1.2f, nullptr},
    {5, &PlayerScript::Effect8, "Attack5", "PlayAnim5", 1.0f, nullptr},
    {6, &PlayerScript::Effect4, "Attack6", nullptr, 0.0f, &PlayerScript::Effect4},
    {7, &PlayerScript::Effect13, "Attack7", nullptr, 0.0f, &PlayerScript::Effect13},
    {8, &PlayerScript::Effect14, "Attack8", "PlayAnim8", 1.15f, nullptr},
    {9, &PlayerScript::Effect15, "Attack9", "PlayAnim9", 1.3f, nullptr},
    {10, &PlayerScript::Effect10, "Attack10", nullptr, 0.0f, &PlayerScript::Effect1},
    {11, &PlayerScript::Effect11, "Attack11", nullptr, 0.0f, &PlayerScript::Effect1},
    {12, &PlayerScript::Effect12, "Attack12", nullptr, 0.0f, &PlayerScript::Effect1},
    {16, &PlayerScript::Effect7, "Attack6", nullptr, 0.0f, &PlayerScript::Effect7},
};

}  // namespace

void PlayerScript::MajicEffect1(int i) {
    const Attack* attack = nullptr;
    for (const Attack& a : kAttacks)
        if (a.number == i) attack = &a;
    if (!attack || (this->*attack->guard).activeSelf()) return;
    if (Animator* a = anim.get()) a->play(attack->state);
    if (attack->handler) {
        invoke(attack->handler, attack->delay);
        return;
    }
    (this->*attack->now).setActive(true);
    if (i == 7) invoke("TurnOffAnim7", 4.5f);
    if (i == 16) invoke("PlayAnim16", 0.5f);
}

void PlayerScript::PlayAnim1() { Effect1.setActive(true); }
void PlayerScript::PlayAnim2() { Effect2.setActive(true); }
void PlayerScript::PlayAnim3() {
    Effect12.setActive(true);
    invoke("TurnOffAnim3", 2.8f);
}
void PlayerScript::PlayAnim4() {
    Effect10.setActive(true);
    invoke("TurnOffAnim4", 1.5f);
}
void PlayerScript::PlayAnim5() { Effect8.setActive(true); }
void PlayerScript::PlayAnim6() { Effect4.setActive(true); }
void PlayerScript::PlayAnim8() { Effect14.setActive(true); }
void PlayerScript::PlayAnim9() {
    Effect15.setActive(true);
    invoke("TurnOffAnim9", 5.0f);
}
void PlayerScript::PlayAnim16() { Effect7.setActive(true); }

void PlayerScript::TurnOffAnim3() { Effect12.setActive(false); }
void PlayerScript::TurnOffAnim4() { Effect10.setActive(false); }
void PlayerScript::TurnOffAnim7() { Effect13.setActive(false); }
void PlayerScript::TurnOffAnim9() { Effect15.setActive(false); }

}  // namespace st::game
