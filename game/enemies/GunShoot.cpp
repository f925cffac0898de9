/*
 * Fires instant ray shots and draws them. awake collects the gun's own line and light and builds
 * the layer mask that Shoot casts with. Shoot keeps its ray and result for lastRay and lastHit,
 * and leaves the effects on; FinalShoot adds the timed switch-off.
 */
#include "game/enemies/GunShoot.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/enemies/EnemyFieldCodecs.h"
#include "game/level/PlayerScript.h"
#include "game/shared/Names.h"

namespace st::game {

void GunShoot::describe(Fields<GunShoot>& f) {
    f.field("damagePerShot", &GunShoot::damagePerShot);
    f.state("timer", &GunShoot::timer);
    f.state("shootRay", &GunShoot::shootRay);
    f.state("shootHit", &GunShoot::shootHit);
    f.state("shootableMask", &GunShoot::shootableMask);
    f.field("gunLine", &GunShoot::gunLine);
    f.state("effectsDisplayTime", &GunShoot::effectsDisplayTime);
    f.state("gunLight", &GunShoot::gunLight);
    f.state("gunParticles", &GunShoot::gunParticles);
    f.state("gunAudio", &GunShoot::gunAudio);
    f.state("distance", &GunShoot::distance);
    f.field("range", &GunShoot::range);
    f.handler("FinalShoot", &GunShoot::FinalShoot);
    f.handler("Shoot", &GunShoot::Shoot);
    f.handler("DisableEffects", &GunShoot::DisableEffects);
}

void GunShoot::awake() {
    // The mask is built from the world's layers, so awake must run before the first shot; until
    // then it is 0.
    shootableMask = static_cast<int>(world().layers().mask({layers::Hero}));
    gunLine = gameObject().getComponent<LineRenderer>();
    gunLight = gameObject().getComponent<Light>();
}

void GunShoot::FinalShoot() {
    Shoot();
    // Shoot schedules nothing itself, so a caller using it directly has to call DisableEffects.
    invoke("DisableEffects", 0.2f);
}

void GunShoot::Shoot() {
    timer = 0.0f;
    gunLight.call(&Light::setEnabled, true);
    gunLine.call(&LineRenderer::setEnabled, true);
    const Vec3 origin = transform().position();
    gunLine.call(&LineRenderer::setPosition, 0, origin);
    shootRay = Ray{origin, transform().forward()};
    // Cleared first, so that a miss does not leave the previous shot's collider and point in
    // lastHit.
    shootHit = RaycastHit{};
    PhysicsSystem* physics = physicsOf(world());
    // Without a physics system the shot counts as a miss: the line is still drawn, at full length.
    const bool hit = physics && physics->raycast(shootRay.origin, shootRay.direction, range,
                                                 static_cast<uint32_t>(shootableMask), &shootHit);
    if (hit) {
        GameObject* struck = shootHit.gameObject();
        // PlayerScript is looked for on the struck object itself. Anything else on the layer stops
        // the line at the hit point but takes no damage.
        if (auto* giant = struck ? struck->getComponent<PlayerScript>() : nullptr)
            giant->takeDamage(damagePerShot, shootHit.point);
        gunLine.call(&LineRenderer::setPosition, 1, shootHit.point);
    } else {
        // With a unit forward axis and the default range, the line ends 100 units ahead of the
        // gun.
        gunLine.call(&LineRenderer::setPosition, 1, shootRay.origin + shootRay.direction * range);
    }
}

void GunShoot::DisableEffects() {
    gunLight.call(&Light::setEnabled, false);
    gunLine.call(&LineRenderer::setEnabled, false);
}

}  // namespace st::game
