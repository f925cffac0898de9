// A thrown disc (tag "Spinner"): it lives 3 s of game clock from its start, or 0.5 s after a solid
// contact, whichever is due first; every contact bursts its particles again.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/render/ParticleEffect.h"

namespace st::game {

class SpinnerScript : public Behaviour {
    ST_COMPONENT(SpinnerScript)
private:
    ComponentLink<ParticleEffect> par;  // the disc's own particles, taken when it starts

public:
    ObjectLink Camera;      // not read
    ObjectLink MainCamera;  // activated by cam()

    static void describe(Fields<SpinnerScript>& f);

    void start() override;
    void onCollisionEnter(const Collision& c) override;
    void destroy();
    void cam();
};

}  // namespace st::game
