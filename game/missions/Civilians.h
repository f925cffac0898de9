// Civilians. CivilianScript makes a pedestrian wander: it walks forward at a constant speed and
// every directionChangeInterval seconds picks a new heading within maxHeadingChange of the last,
// turning smoothly towards it. CivilianForceImpact knocks a civilian over when the human form's
// punch or kick volume enters it or a thrown disc hits it: the fall flag, a shove along the
// player's facing, and the civilian gone 2 s later.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "game/level/PlayerScript.h"

namespace st::game {

class CivilianScript : public Behaviour {
    ST_COMPONENT(CivilianScript)
public:
    float speed = 5.0f;                    // metres per second
    float directionChangeInterval = 1.0f;  // seconds between heading choices; also the turn rate
    float maxHeadingChange = 30.0f;        // degrees per choice

private:
    ComponentLink<CharacterController> controller;
    float heading = 0.0f;       // degrees
    Vec3 targetRotation{0.0f};  // Euler angles turned towards: (0, heading, 0)

public:
    static void describe(Fields<CivilianScript>& f);

    void awake() override;
    void update() override;
    // One heading choice.
    void NewHeadingRoutine();

    float currentHeading() const { return heading; }

private:
    Routine NewHeading();
};

class CivilianForceImpact : public Behaviour {
    ST_COMPONENT(CivilianForceImpact)
private:
    ComponentLink<RigidBody> rigi;  // the object's own body, taken on the first frame

public:
    float force = 100.0f;  // strength of the shove
    ObjectLink target;     // the player found on the first frame; its facing gives the shove

private:
    ComponentLink<Animator> bruteAnim;  // not read

public:
    ComponentLink<PlayerScript> player;  // not read
    ObjectLink character;                // not read
    ComponentLink<Animator> anim;        // receives the "Fall" flag

    static void describe(Fields<CivilianForceImpact>& f);

    void start() override;
    void onTriggerEnter(Collider& other) override;       // "HPunch", "HKick"
    void onCollisionEnter(const Collision& c) override;  // "Spinner"
    void falsee();

private:
    void knockOver();
};

// Spherical interpolation of two 3-vectors: the direction turned by angle, the length in a line,
// t clamped to 0..1.
Vec3 slerpVectors(const Vec3& a, const Vec3& b, float t);

}  // namespace st::game
