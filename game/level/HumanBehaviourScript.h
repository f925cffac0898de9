// A state behaviour on the human form's animation states: on entry it reports the state's value
// to the form's HumanScript (its currentState, which the brute enemy reads).
#pragma once

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Link.h"
#include "game/shared/AnimationStates.h"

namespace st::game {

class HumanScript;

class HumanBehaviourScript : public StateMachineBehaviour {
    ST_COMPONENT(HumanBehaviourScript)
protected:
    ComponentLink<HumanScript> human;  // found on first use

public:
    HumanAnimationStates humanStates = HumanAnimationStates::Idle;  // the value this state reports

    static void describe(Fields<HumanBehaviourScript>& f);
    void onStateEnter(Animator& animator, GameObject& object) override;
};

}  // namespace st::game
