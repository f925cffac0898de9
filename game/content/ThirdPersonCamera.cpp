#include "game/content/ThirdPersonCamera.h"

#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/shared/Names.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

ThirdPersonCamera::Offsets ThirdPersonCamera::offsets() const {
    float k = 1.0f, h = 0.0f;
    if (const GameObject* form = target.get(); form && referenceHeight > 0.0f) {
        if (const auto* cc = form->getComponent<CharacterController>()) h = cc->height();
        else if (const auto* capsule = form->getComponent<CapsuleCollider>()) h = capsule->height();
        if (h > 0.0f) k = std::clamp(h / referenceHeight, 0.1f, 4.0f);
    }
    if (k >= 1.0f)
        return {distance * k, height * k, lookHeight * k, lookAhead * k, riseHeight * k, shoulder * k, sideRoom * k};
    // A smaller form is framed lower and from further back for its size, as a person is in a
    // third-person game: the height shrinks with it, the distances behind and ahead less, and
    // the camera looks at its chest rather than its feet.
    const float near = std::sqrt(k);
    return {distance * near, height * k, lookHeight * k + 0.5f * h * (1.0f - k), lookAhead * near, riseHeight * k,
            shoulder * near, sideRoom * near};
}

Vec3 ThirdPersonCamera::lookPoint(float yawDegrees, const Offsets& o) const {
    return target.get()->transform().position() + flatDirection(yawDegrees) * o.lookAhead + Vec3(0.0f, o.lookHeight, 0.0f);
}

namespace {
// The target's right at that yaw (the world's +X is to the right of +Z).
Vec3 rightOf(float yawDegrees) {
    const float r = glm::radians(yawDegrees);
    return Vec3(std::cos(r), 0.0f, -std::sin(r));
}
}  // namespace

float ThirdPersonCamera::sideOffset(const Vec3& behind, const Vec3& right, const Offsets& o) {
    PhysicsSystem* physics = physicsOf(world());
    if (o.sideRoom <= 0.0f || !physics) return o.shoulder;
    // Far enough to see whether stepping away from one wall brings the camera too near the other.
    const float reach = 2.0f * o.sideRoom + std::abs(o.shoulder);
    const auto layers = static_cast<uint32_t>(blockingLayers);
    // Walls at the camera's height, and those of lower buildings whose tops it sees close by.
    const Vec3 lower(behind.x, std::max(behind.y - o.sideRoom, 0.5f * behind.y), behind.z);
    auto wallAt = [&](const Vec3& dir) {
        float nearest = std::numeric_limits<float>::infinity();  // no wall within reach
        RaycastHit hit;
        for (const Vec3& from : {behind, lower})
            if (physics->raycast(from, dir, reach, layers, &hit)) nearest = std::min(nearest, hit.distance);
        return nearest;
    };
    const float toRight = wallAt(right), toLeft = wallAt(-right);
    const float most = toRight - o.sideRoom, least = o.sideRoom - toLeft;
    if (least > most) return 0.5f * (toRight - toLeft);  // too narrow for the room: the middle
    return std::clamp(o.shoulder, least, most);
}

Vec3 ThirdPersonCamera::place(float yawDegrees, const Offsets& o) {
    const Vec3 back = -flatDirection(yawDegrees);
    const Vec3 form = target.get()->transform().position();
    const Vec3 right = rightOf(yawDegrees);
    const Vec3 feet = form + right * sideOffset(form + back * o.distance + Vec3(0.0f, o.height, 0.0f), right, o);
    const Vec3 eye = feet + Vec3(0.0f, o.lookHeight, 0.0f);
    const Vec3 wanted = feet + back * o.distance + Vec3(0.0f, o.height, 0.0f);
    float hitAt = 0.0f;
    if (!blocked(eye, wanted, hitAt)) return wanted;
    // Over the building: higher and closer in, in steps, until the view is clear.
    if (o.riseHeight > o.height) {
        for (float step : {0.25f, 0.5f, 0.75f, 1.0f}) {
            const Vec3 risen = feet + back * (o.distance * (1.0f - 0.7f * step)) +
                               Vec3(0.0f, o.height + (o.riseHeight - o.height) * step, 0.0f);
            float unused = 0.0f;
            if (!blocked(eye, risen, unused)) return risen;
        }
        // A building too tall to clear behind: look down over the form from above it, with the
        // way ahead in view, rather than press up against the wall low behind its back.
        for (float back_share : {0.2f, 0.08f}) {
            const Vec3 above = feet + back * (o.distance * back_share) + Vec3(0.0f, o.riseHeight, 0.0f);
            float unused = 0.0f;
            if (!blocked(eye, above, unused)) return above;
        }
    }
    // Else in front of the wall.
    return eye + glm::normalize(wanted - eye) * std::max(hitAt - 1.0f, 2.0f);
}

void ThirdPersonCamera::start() { snap(); }

void ThirdPersonCamera::shake(float metres) {
    shake_ = std::max(shake_ * shakeLeft_ / std::max(shakeSeconds, 1e-3f), metres);
    shakeLeft_ = shakeSeconds;
}

void ThirdPersonCamera::snap() {
    if (!lookUpTarget()) return;
    yaw_ = yawOf(target.get()->transform().forward());
    const Offsets o = offsets();
    transform().setPosition(place(yaw_, o));
    transform().lookAt(lookPoint(yaw_, o));
}

void ThirdPersonCamera::lateUpdate() {
    if (!lookUpTarget()) return;
    const float dt = deltaTime();
    if (dt <= 0.0f) return;  // the clock stands still: so does the view
    const Transform& t = target.get()->transform();
    const float turn = wrapAngle180(yawOf(t.forward()) - yaw_);
    yaw_ += turn * (1.0f - std::exp(-turnSharpness * dt));
    const Offsets o = offsets();
    const Vec3 wanted = place(yaw_, o);
    const Vec3 now = transform().position() - shakeOffset_;
    const Vec3 settled = now + (wanted - now) * (1.0f - std::exp(-followSharpness * dt));
    // The shake: a quick wobble across the view that dies away (the same for the same clock).
    shakeOffset_ = Vec3(0.0f);
    if (shakeLeft_ > 0.0f) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        const float k = shake_ * shakeLeft_ / std::max(shakeSeconds, 1e-3f);
        const auto t = static_cast<float>(world().time());
        shakeOffset_ = (transform().right() * std::sin(t * 71.0f) + Vec3(0.0f, 1.0f, 0.0f) * std::sin(t * 53.0f + 1.3f)) * k;
    }
    transform().setPosition(settled + shakeOffset_);
    transform().lookAt(lookPoint(yaw_, o));
}

}  // namespace st::game
