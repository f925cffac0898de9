// A gunman's bullet: when it touches the player it bursts (its particles) and is gone 0.05 s
// later; the giant form's own contact handler takes the damage. A bullet that never meets the
// player is removed after maxLifetime, so a long level does not pile them up.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleEffect.h"

namespace st::game {

class BulletScript : public Behaviour {
    ST_COMPONENT(BulletScript)
public:
    float maxLifetime = 5.0f;  // seconds of game clock from the first frame to removal

    static void describe(Fields<BulletScript>& f) {
        f.state("par", &BulletScript::par);
        f.field("maxLifetime", &BulletScript::maxLifetime);
        f.handler("destroy", &BulletScript::destroy);
    }

    void start() override;
    void onCollisionEnter(const Collision& c) override;
    // Destroys the bullet's own object.
    void destroy();

private:
    ComponentLink<ParticleEffect> par;  // own particle effect, taken on the first frame
};

}  // namespace st::game
