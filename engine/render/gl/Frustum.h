// The six planes of a view volume (normals inward, normalised) and whether a sphere or an
// axis-aligned box may reach into it: a shape is left out only when it lies wholly outside one
// plane, so what these call outside is surely out of view.
#pragma once

#include "engine/core/Math.h"

#include <array>

namespace st::gl {

using Planes = std::array<Vec4, 6>;

inline Planes frustumPlanes(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Planes p = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vec4& q : p) q /= glm::length(Vec3(q));
    return p;
}

inline bool sphereInside(const Planes& planes, const Vec3& c, float r) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

inline bool boxInside(const Planes& planes, const Vec3& lo, const Vec3& hi) {
    for (const Vec4& p : planes) {
        // The box's corner furthest along the plane's normal.
        const Vec3 far(p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y, p.z >= 0.0f ? hi.z : lo.z);
        if (glm::dot(Vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace st::gl
