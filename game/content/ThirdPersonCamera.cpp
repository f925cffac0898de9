#include "game/content/ThirdPersonCamera.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/shared/Names.h"

#include <cmath>

namespace st::game {

namespace {

// Yaw in degrees of a direction's projection on the ground (0 along +Z, positive towards +X).
float yawOf(const Vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

Vec3 flatDirection(float yawDegrees) {
    const float r = glm::radians(yawDegrees);
    return Vec3(std::sin(r), 0.0f, std::cos(r));
}

}  // namespace

bool ThirdPersonCamera::lookUpTarget() {
    if (GameObject* p = world().findWithTag(tags::Player)) target = p;
    return static_cast<bool>(target.get()) && target.get()->activeInHierarchy();
}

Vec3 ThirdPersonCamera::place(float yawDegrees) {
    const Vec3 feet = target.get()->transform().position();
    const Vec3 eye = feet + Vec3(0.0f, lookHeight, 0.0f);
    Vec3 wanted = feet - flatDirection(yawDegrees) * distance + Vec3(0.0f, height, 0.0f);
    // A building between the target and the camera pulls it in front of the wall.
    if (PhysicsSystem* physics = physicsOf(world())) {
        const Vec3 toCamera = wanted - eye;
        const float length = glm::length(toCamera);
        RaycastHit hit;
        if (length > 0.01f &&
            physics->raycast(eye, toCamera / length, length, static_cast<uint32_t>(blockingLayers), &hit))
            wanted = eye + toCamera / length * std::max(hit.distance - 1.0f, 2.0f);
    }
    return wanted;
}

void ThirdPersonCamera::start() { snap(); }

void ThirdPersonCamera::snap() {
    if (!lookUpTarget()) return;
    yaw_ = yawOf(target.get()->transform().forward());
    transform().setPosition(place(yaw_));
    transform().lookAt(target.get()->transform().position() + Vec3(0.0f, lookHeight, 0.0f));
}

void ThirdPersonCamera::lateUpdate() {
    if (!lookUpTarget()) return;
    const float dt = deltaTime();
    if (dt <= 0.0f) return;  // the clock stands still: so does the view
    const Transform& t = target.get()->transform();
    const float turn = wrapAngle180(yawOf(t.forward()) - yaw_);
    yaw_ += turn * (1.0f - std::exp(-turnSharpness * dt));
    const Vec3 wanted = place(yaw_);
    const Vec3 now = transform().position();
    transform().setPosition(now + (wanted - now) * (1.0f - std::exp(-followSharpness * dt)));
    transform().lookAt(t.position() + Vec3(0.0f, lookHeight, 0.0f));
}

}  // namespace st::game
