// A breakable street prop (a parked car, a kiosk, a lamp post): a giant's blow or a disc bursts
// its particles, burns its body black and flings it up (a blow also along the giant's facing);
// 3 s of game clock after an impact it goes, its colour restored to the one of its first frame.
// No health, no guard: every impact bursts, pushes and schedules another Destroy.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "game/shared/AnimationStates.h"

namespace st::game {

class PlayerScript;

class ForceImpact : public Behaviour {
    ST_COMPONENT(ForceImpact)
private:
    ComponentLink<ParticleEffect> par;  // the burst, taken on the first frame
    ComponentLink<RigidBody> rigi;      // own body, taken on the first frame

public:
    float force = 100.0f;    // push along the giant's facing (blows only)
    float UpForce = 100.0f;  // upward push
    ObjectLink target;       // not read
    ObjectLink mat;          // the object whose material is burnt black and later restored
    BruteAnimationStates brutestates = BruteAnimationStates::Idle;  // not read

private:
    ComponentLink<Animator> bruteAnim;  // not read

public:
    ComponentLink<PlayerScript> player;  // not read
    ObjectLink character;                // the object tagged "Player", found on the first frame

private:
    Color carColor{0.0f, 0.0f, 0.0f, 0.0f};  // the colour of `mat` on the first frame

public:
    static void describe(Fields<ForceImpact>& f);

    void start() override;
    void onTriggerEnter(Collider& other) override;     // giant blows ("Punch", "Kick")
    void onCollisionEnter(const Collision& c) override;  // discs ("Spinner")
    void Destroy();

private:
    void impact(bool alongFacing);
};

}  // namespace st::game
