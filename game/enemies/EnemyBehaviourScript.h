// A state behaviour of the soldiers' animation controllers: on entering its state it finds the
// soldier (the EnemyScript of the animated object) once, and does nothing else.
#pragma once

#include "engine/animation/StateMachineBehaviour.h"
#include "game/enemies/EnemyScript.h"
#include "game/shared/AnimationStates.h"

namespace st::game {

class EnemyBehaviourScript : public StateMachineBehaviour {
    ST_COMPONENT(EnemyBehaviourScript)
public:
    EnemyAnimationStates enemyStates = EnemyAnimationStates::Idle;  // the state's label; not read

    static void describe(Fields<EnemyBehaviourScript>& f) {
        f.field("enemy", &EnemyBehaviourScript::enemy);
        f.field("enemyStates", &EnemyBehaviourScript::enemyStates);
    }

    void onStateEnter(Animator& animator, GameObject& object) override;

    // The soldier found at the first state entry (empty before).
    EnemyScript* soldier() const { return enemy.get(); }

protected:
    ComponentLink<EnemyScript> enemy;
};

}  // namespace st::game
