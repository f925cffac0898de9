// Vector and rotation types used throughout the engine and the game (y up, angles in degrees).
// The world's axes: +Z is forward, +X is right, +Y is up,
// and a positive yaw turns from forward towards right (clockwise seen from above).
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace st {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A colour with components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat quatFromEuler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) that quatFromEuler turns back into q.
Vec3 eulerFromQuat(const Quat& q);
// Rotation whose forward (+Z) points along `forward`, with +Y as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Signed angle in degrees of an angle brought into (-180, 180].
float wrapAngle180(float degrees);

// Truncates toward zero like a cast, but a value beyond int's range gives its nearest end and
// NaN gives 0 (a plain cast of those is undefined).
inline int saturatingInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
// Moves `current` towards `target` by at most `maxDelta`.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);

}  // namespace st
