// Base of behaviours attached to animation states in controller data. Each animator running a
// controller gets its own instance of each, made by type name from world.types() and filled from
// the field values the controller gives. Subclasses declare themselves like components:
//     class BruteBehaviourScript : public StateMachineBehaviour {
//         ST_COMPONENT(BruteBehaviourScript)
//     public:
//         int states = 0;
//         static void describe(Fields<BruteBehaviourScript>& f) { f.field("states", &BruteBehaviourScript::states); }
//         void onStateEnter(Animator& animator, GameObject& object) override;
//     };
// and are registered with world.types().add<BruteBehaviourScript>().
// An instance belongs to no object: use the GameObject passed in, never gameObject().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace st {

class Animator;
class GameObject;

class StateMachineBehaviour : public Component {
public:
    // The animator entered the state that carries this behaviour (at its update, frame step 7).
    virtual void onStateEnter(Animator& /*animator*/, GameObject& /*object*/) {}
    // Every animator update that the state is current after its entry.
    virtual void onStateUpdate(Animator& /*animator*/, GameObject& /*object*/) {}
    // The animator left the state.
    virtual void onStateExit(Animator& /*animator*/, GameObject& /*object*/) {}

    static void describe(Fields<StateMachineBehaviour>&) {}
};

}  // namespace st
