/*
 * Moves wandering pedestrians and knocks them down when hit. For wandering, a routine started in
 * awake picks a heading at intervals and stores it in targetRotation, which update turns towards
 * each frame through slerpVectors before walking forward. For hits, the trigger and collision
 * callbacks both end in knockOver, which schedules falsee by name to deactivate the object.
 */
#include "game/missions/Civilians.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/shared/Names.h"

#include <algorithm>
#include <cmath>

namespace st::game {

// Turns the direction and blends the length separately: (2,0,0) to (0,4,0) at t 0.5 has length 3
// at 45 degrees, about (2.12, 2.12, 0).
Vec3 slerpVectors(const Vec3& a, const Vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a), lb = glm::length(b);
    // A zero vector has no direction to turn, so the blend is linear. A heading of 0 leads here,
    // as its target is (0,0,0).
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vec3 ua = a / la, ub = b / lb;
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const float cosine = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float length = la + (lb - la) * t;
    if (angle < 1e-5f) return ua * length;
    Vec3 dir;
    if (std::sin(angle) < 1e-5f) {
        // Opposite directions: turn about any axis at right angles to them.
        Vec3 axis = glm::cross(ua, Vec3(1, 0, 0));
        // When ua lies along X the first cross product vanishes, so Z supplies the axis.
        if (glm::length(axis) < 1e-4f) axis = glm::cross(ua, Vec3(0, 0, 1));
        dir = glm::angleAxis(angle * t, glm::normalize(axis)) * ua;
    } else {
        dir = (std::sin((1 - t) * angle) * ua + std::sin(t * angle) * ub) / std::sin(angle);
    }
    return glm::normalize(dir) * length;
}

void CivilianScript::describe(Fields<CivilianScript>& f) {
    f.field("speed", &CivilianScript::speed);
    f.field("directionChangeInterval", &CivilianScript::directionChangeInterval);
    f.field("maxHeadingChange", &CivilianScript::maxHeadingChange);
    f.field("controller", &CivilianScript::controller);
    f.field("heading", &CivilianScript::heading);
    f.field("targetRotation", &CivilianScript::targetRotation);
    f.handler("NewHeadingRoutine", &CivilianScript::NewHeadingRoutine);
}

void CivilianScript::awake() {
    controller.set(gameObject().getComponent<CharacterController>());
    heading = static_cast<float>(random().range(0, 360));
    transform().setEulerAngles(Vec3(0, heading, 0));
    startRoutine(NewHeading());
}

Routine CivilianScript::NewHeading() {
    for (;;) {
        // Choosing before waiting gives the first new heading at once, not one interval later.
        NewHeadingRoutine();
        co_await wait(directionChangeInterval);
    }
}

void CivilianScript::NewHeadingRoutine() {
    // The range stops at 0 and 360 instead of wrapping: from 350 with a change of 30 it is 320 to
    // 360. The turn in update therefore need not cross the seam, where blending the angles would
    // go the long way round.
    const float floor = std::clamp(heading - maxHeadingChange, 0.0f, 360.0f);
    const float ceiling = std::clamp(heading + maxHeadingChange, 0.0f, 360.0f);
    heading = random().range(floor, ceiling);
    targetRotation = Vec3(0, heading, 0);
}

void CivilianScript::update() {
    const float t = deltaTime() * directionChangeInterval;
    // With pitch and roll at zero both vectors lie along Y, so this is a plain blend of headings:
    // 100 towards 130 at t 0.02 gives 100.6.
    transform().setEulerAngles(slerpVectors(transform().eulerAngles(), targetRotation, t));
    const Vec3 forward = transform().transformDirection(Vec3(0, 0, 1));
    controller.with([&](CharacterController& c) { c.simpleMove(forward * speed); });
}

void CivilianForceImpact::describe(Fields<CivilianForceImpact>& f) {
    f.field("rigi", &CivilianForceImpact::rigi);
    f.field("force", &CivilianForceImpact::force);
    f.field("target", &CivilianForceImpact::target);
    f.field("bruteAnim", &CivilianForceImpact::bruteAnim);
    f.field("player", &CivilianForceImpact::player);
    f.field("character", &CivilianForceImpact::character);
    f.field("anim", &CivilianForceImpact::anim);
    f.handler("falsee", &CivilianForceImpact::falsee);
}

void CivilianForceImpact::start() {
    target = world().findWithTag(tags::Player);
    rigi.set(gameObject().getComponent<RigidBody>());
}

void CivilianForceImpact::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.hasTag(tags::HPunch) || o.hasTag(tags::HKick)) knockOver();
}

void CivilianForceImpact::onCollisionEnter(const Collision& c) {
    if (c.otherTag() == tags::Spinner) knockOver();
}

void CivilianForceImpact::knockOver() {
    anim.call(&Animator::setBool, "Fall", true);
    // The shove follows the player's facing at the moment of the hit, not the direction of
    // contact. Without a player the civilian still falls and is removed.
    if (GameObject* t = target.get()) {
        const Vec3 push = t->transform().forward() * force;
        rigi.call(&RigidBody::addForce, push, ForceMode::Force);
    }
    invoke("falsee", 2.0f);
}

void CivilianForceImpact::falsee() { gameObject().setActive(false); }

}  // namespace st::game
