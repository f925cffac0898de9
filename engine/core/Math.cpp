/*
 * Converts between Euler degrees and quaternions, and holds small helpers for aiming, wrapping
 * angles and stepping towards a point.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace st {

namespace {
float normalise360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quat quatFromEuler(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

Vec3 eulerFromQuat(const Quat& q) {
    // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] / R[2][2] give y, R[1][0] / R[1][1] give z
    // (R[row][col]; glm stores m[col][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x, y, z;
    // Near a pitch of 90 or -90 degrees, yaw and roll turn about the same axis, so roll is set to
    // 0 and yaw takes the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return Vec3(normalise360(glm::degrees(x)), normalise360(glm::degrees(y)), normalise360(glm::degrees(z)));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return kIdentity;
    Vec3 f = forward / len;
    Vec3 u = up;
    // An up vector parallel to forward would make the cross product zero, so another axis stands
    // in.
    if (std::fabs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    const Vec3 r = glm::normalize(glm::cross(u, f));
    const Vec3 u2 = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u2;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float wrapAngle180(float degrees) {
    float r = std::fmod(degrees + 180.0f, 360.0f);
    // Including 0 here sends -180 to 180, while 190 becomes -170.
    if (r <= 0) r += 360.0f;
    return r - 180.0f;
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // Returns the target itself when within reach, so a step never overshoots, and avoids dividing
    // by a near-zero length.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

}  // namespace st
