// Bombardment and the scene props of the bombardment levels. A Bombardment drops shells at random
// places of a rectangle around itself at a random cadence while it is active; each shell (Bomb)
// is pushed hard downwards when it is made and bursts on its first trigger contact: an explosion
// (which removes itself when its effect has played), a crater when it hit a TerrainDeformer's
// terrain, and the shell gone. A shell that meets nothing is removed below the floor or when it
// has flown for maxLifetime seconds.
//
// AnimatorController shows a fade object for 3 s whenever an "Enemy" touches it; CubeFollow sends
// its agent after a leader every frame; DestroyCube vanishes when a thrown disc hits it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class Bombardment : public Behaviour {
    ST_COMPONENT(Bombardment)
public:
    ObjectLink shell;    // the shell template
    float width = 0.0f;  // extent of the drop rectangle along world X, metres
    float depth = 0.0f;  // along world Z
    float rate = 0.5f;   // fixed part of the time between two shells, seconds

private:
    float nextLaunch = 0.0f;  // game-clock time after which the next shell is due

public:
    static void describe(Fields<Bombardment>& f);

    void update() override;
    void FireShell();
};

class Bomb : public Behaviour {
    ST_COMPONENT(Bomb)
public:
    float additionalDownwardForce = 1000.0f;  // the push at creation
    ObjectLink explosion;                     // effect template left where it bursts; may be empty
    float maxLifetime = 8.0f;                 // seconds a shell may fly before it is removed
    float floorHeight = -30.0f;               // world height below which a shell is removed

    static void describe(Fields<Bomb>& f);

    void awake() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    double born_ = 0.0;
};

// A burst left by a shell: removes its object once its effects have played (the longest
// non-looping particle effect on it or its children), or after `lifetime` seconds when set.
class Explosion : public Behaviour {
    ST_COMPONENT(Explosion)
public:
    float lifetime = 0.0f;  // seconds; 0: the length of its effects

    static void describe(Fields<Explosion>& f) { f.field("lifetime", &Explosion::lifetime); }

    void start() override;
    // The seconds after which the object goes.
    float effectLength() const;
};

class AnimatorController : public Behaviour {
    ST_COMPONENT(AnimatorController)
public:
    ObjectLink Fade;

    static void describe(Fields<AnimatorController>& f) { f.field("Fade", &AnimatorController::Fade); }
    void onCollisionEnter(const Collision& c) override;

private:
    Routine Wait();
};

class CubeFollow : public Behaviour {
    ST_COMPONENT(CubeFollow)
public:
    ObjectLink cube;      // the leader
    float speed = 50.0f;  // not read

    static void describe(Fields<CubeFollow>& f) {
        f.field("cube", &CubeFollow::cube);
        f.field("speed", &CubeFollow::speed);
    }
    void update() override;
};

class DestroyCube : public Behaviour {
    ST_COMPONENT(DestroyCube)
public:
    static void describe(Fields<DestroyCube>&) {}
    void onCollisionEnter(const Collision& c) override;
};

}  // namespace st::game
