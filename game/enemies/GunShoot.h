// A ray gun: each shot casts an instant ray along the gun's facing that sees only the layer
// "Hero"; a hit on a giant form (PlayerScript) costs it damagePerShot. A line to the hit point (or
// the ray's full length) and a light show the shot until DisableEffects.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace st::game {

class GunShoot : public Behaviour {
    ST_COMPONENT(GunShoot)
public:
    int damagePerShot = 1;                // damage per ray hit on a giant form
    ComponentLink<LineRenderer> gunLine;  // own line renderer, taken at creation
    float range = 100.0f;                 // ray length, and the drawn line's on a miss

    static void describe(Fields<GunShoot>& f);

    void awake() override;

    // The shoot clip's event: one shot, effects off 0.2 s later.
    void FinalShoot();
    // One ray shot.
    void Shoot();
    // Light and line off.
    void DisableEffects();

    const Ray& lastRay() const { return shootRay; }
    const RaycastHit& lastHit() const { return shootHit; }
    int mask() const { return shootableMask; }

private:
    float timer = 0.0f;                    // reset at every shot; not read
    Ray shootRay{Vec3(0.0f), Vec3(0.0f)};  // the last shot's ray
    RaycastHit shootHit;                   // the last shot's ray-cast result
    int shootableMask = 0;                 // layer "Hero" only, set at creation
    float effectsDisplayTime = 0.2f;       // not read
    ComponentLink<Light> gunLight;         // own light, taken at creation
    ComponentLink<ParticleEffect> gunParticles;  // not read
    ComponentLink<AudioSource> gunAudio;   // not read
    float distance = 0.0f;                 // not read
};

}  // namespace st::game
