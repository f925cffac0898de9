// The effect objects of the giant's magic attacks. Each is prepared in the scene, inactive, and
// plays from its start pose when an attack activates it; each deactivates its own object when its
// effect ends, so the attack it guards can be used again. Three kinds of effect carry the game's
// hit rule (the struck object is the parent of the collider struck: soldiers keep their colliders
// on child objects):
// - EffectProjectile flies (or spreads) from its start pose and strikes the colliders its sphere
//   reaches: an object tagged "Enemy" dies by MagicDeath;
// - EffectRay casts its beam every physics step, turning as it goes: the same rule for all it hits;
// - EffectModelSwap is a thrown body that swaps its model when a solid contact begins: an object
//   named "EnemyRanged" dies by MagicDeath.
// MagicDetect writes "O yes " and the other object's name on each solid contact, nothing else.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"

#include <vector>

namespace st::game {

class MagicDetect : public Behaviour {
    ST_COMPONENT(MagicDetect)
public:
    ObjectLink Enemy;  // not read

    static void describe(Fields<MagicDetect>& f) { f.field("Enemy", &MagicDetect::Enemy); }
    void onCollisionEnter(const Collision& c) override;
};

// What the three effects share: the pose they start from each time they play (the pose the
// scene gives them, taken relative to `origin` at that moment when it is set, so an effect cast
// by the giant leaves from where the giant stands and flies on by itself), their age, and the
// end that deactivates them.
class MagicEffect : public Behaviour {
public:
    float lifetime = 2.0f;  // seconds of game clock it plays before it deactivates itself; 0: until turned off
    int layerMask = -5;     // layers it strikes (all but "Ignore Raycast" unless the scene says)
    ObjectLink origin;      // the caster its start pose is relative to; empty: its own parent

    void awake() override;
    void onEnable() override;
    void update() override;

protected:
    // The frame's own motion, after the age has grown.
    virtual void play(float /*dt*/) {}
    float age() const { return age_; }
    Vec3 startPosition() const { return startPosition_; }
    Quat startRotation() const { return startRotation_; }
    bool ended() const { return ended_; }

private:
    Vec3 offset_{0.0f};  // the pose as the scene places it
    Quat offsetRotation_ = kIdentity;
    Vec3 startPosition_{0.0f};  // local pose this play started from
    Quat startRotation_ = kIdentity;
    float age_ = 0.0f;
    bool ended_ = false;
};

class EffectProjectile : public MagicEffect {
    ST_COMPONENT(EffectProjectile)
public:
    float speed = 20.0f;                  // m/s along its start facing
    float radius = 1.5f;                  // of the sphere that strikes
    float growth = 0.0f;                  // m/s the sphere (and the object's scale) grows by
    ComponentLink<ParticleEffect> impact;  // burst at each strike, before the hit rule

    static void describe(Fields<EffectProjectile>& f);
    void onEnable() override;
    void fixedUpdate() override;

protected:
    void play(float dt) override;

private:
    std::vector<const void*> struck_;  // colliders struck in this flight, once each
    Vec3 startScale_{1.0f};
    bool scaleTaken_ = false;
};

class EffectRay : public MagicEffect {
    ST_COMPONENT(EffectRay)
public:
    float range = 20.0f;                // length of the ray
    float sweepRate = 0.0f;             // degrees per second it turns about the vertical
    ComponentLink<LineRenderer> line;   // the beam, drawn to what it hits or to its end

    static void describe(Fields<EffectRay>& f);
    void fixedUpdate() override;

protected:
    void play(float dt) override;
};

class EffectModelSwap : public MagicEffect {
    ST_COMPONENT(EffectModelSwap)
public:
    Vec3 launch{0.0f, -10.0f, 10.0f};  // velocity in its start axes when it plays
    ObjectLink model;                  // shown until the first contact
    ObjectLink swap;                   // shown from the first contact on

    static void describe(Fields<EffectModelSwap>& f);
    void onEnable() override;
    void onDisable() override;
    void onCollisionEnter(const Collision& c) override;

private:
    bool swapped_ = false;
};

}  // namespace st::game
