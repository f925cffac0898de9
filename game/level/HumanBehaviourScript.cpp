/*
 * Copies the value set on an animation state into the HumanScript of the animated object each time
 * that state is entered.
 */
#include "game/level/HumanBehaviourScript.h"

#include "engine/core/GameObject.h"
#include "game/level/HumanScript.h"

namespace st::game {

void HumanBehaviourScript::describe(Fields<HumanBehaviourScript>& f) {
    f.field("human", &HumanBehaviourScript::human);
    f.field("humanStates", &HumanBehaviourScript::humanStates);
}

void HumanBehaviourScript::onStateEnter(Animator& /*animator*/, GameObject& object) {
    // The lookup is repeated on a later entry only while the link is empty.
    if (!human) human.set(object.getComponent<HumanScript>());
    human.with([this](HumanScript& h) { h.currentState = humanStates; });
}

}  // namespace st::game
