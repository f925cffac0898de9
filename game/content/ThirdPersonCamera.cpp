#include "game/content/ThirdPersonCamera.h"

#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/shared/Names.h"

#include <algorithm>
#include <cmath>

namespace st::game {

namespace {

// Yaw in degrees of a direction's projection on the ground (0 along +Z, positive towards +X).
float yawOf(const Vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

constexpr float kWallClearance = 3.0f;  // metres between the camera and a building

Vec3 flatDirection(float yawDegrees) {
    const float r = glm::radians(yawDegrees);
    return Vec3(std::sin(r), 0.0f, std::cos(r));
}

}  // namespace

bool ThirdPersonCamera::lookUpTarget() {
    if (GameObject* p = world().findWithTag(tags::Player)) target = p;
    return static_cast<bool>(target.get()) && target.get()->activeInHierarchy();
}

bool ThirdPersonCamera::blocked(const Vec3& from, const Vec3& to, float& distance) {
    PhysicsSystem* physics = physicsOf(world());
    const Vec3 d = to - from;
    const float length = glm::length(d);
    if (!physics || length < 0.01f) return false;
    const auto layers = static_cast<uint32_t>(blockingLayers);
    RaycastHit hit;
    if (physics->raycast(from, d / length, length, layers, &hit)) {
        distance = hit.distance;
        return true;
    }
    // A camera right against a wall sees little but the wall.
    if (!physics->overlapSphere(to, kWallClearance, layers).empty()) {
        distance = length;
        return true;
    }
    return false;
}

float ThirdPersonCamera::scale() const {
    const GameObject* form = target.get();
    if (!form || referenceHeight <= 0.0f) return 1.0f;
    float h = 0.0f;
    if (const auto* cc = form->getComponent<CharacterController>()) h = cc->height();
    else if (const auto* capsule = form->getComponent<CapsuleCollider>()) h = capsule->height();
    // Never so close that the form fills the screen.
    return h > 0.0f ? std::clamp(h / referenceHeight, 0.3f, 4.0f) : 1.0f;
}

Vec3 ThirdPersonCamera::lookPoint(float yawDegrees) const {
    const float k = scale();
    return target.get()->transform().position() + flatDirection(yawDegrees) * (lookAhead * k) + Vec3(0.0f, lookHeight * k, 0.0f);
}

Vec3 ThirdPersonCamera::place(float yawDegrees) {
    const float k = scale();
    const float distance = this->distance * k, height = this->height * k, riseHeight = this->riseHeight * k;
    const Vec3 feet = target.get()->transform().position();
    const Vec3 eye = feet + Vec3(0.0f, lookHeight * k, 0.0f);
    const Vec3 back = -flatDirection(yawDegrees);
    const Vec3 wanted = feet + back * distance + Vec3(0.0f, height, 0.0f);
    float hitAt = 0.0f;
    if (!blocked(eye, wanted, hitAt)) return wanted;
    // Over the building: higher and closer in, in steps, until the view is clear.
    if (riseHeight > height) {
        for (float k : {0.25f, 0.5f, 0.75f, 1.0f}) {
            const Vec3 risen = feet + back * (distance * (1.0f - 0.7f * k)) + Vec3(0.0f, height + (riseHeight - height) * k, 0.0f);
            float unused = 0.0f;
            if (!blocked(eye, risen, unused)) return risen;
        }
    }
    // Else in front of the wall.
    const Vec3 toCamera = wanted - eye;
    return eye + glm::normalize(toCamera) * std::max(hitAt - 1.0f, 2.0f);
}

void ThirdPersonCamera::start() { snap(); }

void ThirdPersonCamera::snap() {
    if (!lookUpTarget()) return;
    yaw_ = yawOf(target.get()->transform().forward());
    transform().setPosition(place(yaw_));
    transform().lookAt(lookPoint(yaw_));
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
    transform().lookAt(lookPoint(yaw_));
}

}  // namespace st::game
