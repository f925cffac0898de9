// A thrower of discs for characters other than the giant: its animator's "Throw" trigger, and the
// clip event that launches one disc from `Captain` along its facing.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class SpinnerThrow : public Behaviour {
    ST_COMPONENT(SpinnerThrow)
public:
    ObjectLink spinner;             // disc template
    float shootSpeed = 50.0f;       // throw force
    ObjectLink Captain;             // spawn point and facing of the throw
    ComponentLink<Animator> anim;   // the thrower's animator

    static void describe(Fields<SpinnerThrow>& f);

    void animate();
    void Throw();
    void Throw2();
};

}  // namespace st::game
