/*
 * Two delayed calls lead to the same removal, one set at start and one on touching the player, and
 * the earlier wins.
 */
#include "game/enemies/BulletScript.h"

#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "game/shared/Names.h"

namespace st::game {

void BulletScript::start() {
    par = gameObject().getComponent<ParticleEffect>();
    invoke("destroy", maxLifetime);
}

void BulletScript::onCollisionEnter(const Collision& c) {
    if (c.otherTag() != tags::Player) return;
    par.call(&ParticleEffect::play);
    // The delay gives the burst a moment before its object goes.
    invoke("destroy", 0.05f);
}

void BulletScript::destroy() { world().destroy(gameObject()); }

}  // namespace st::game
