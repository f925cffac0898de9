// A state behaviour on the giant form's animation states: on entry it reports the state's value
// to the form's PlayerScript (its currentState).
#pragma once

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Link.h"
#include "game/shared/AnimationStates.h"

namespace st::game {

class PlayerScript;

class BruteBehaviourScript : public StateMachineBehaviour {
    ST_COMPONENT(BruteBehaviourScript)
protected:
    ComponentLink<PlayerScript> player;  // found on first use

public:
    BruteAnimationStates states = BruteAnimationStates::Idle;  // the value this state reports

    static void describe(Fields<BruteBehaviourScript>& f);
    void onStateEnter(Animator& animator, GameObject& object) override;
};

}  // namespace st::game
