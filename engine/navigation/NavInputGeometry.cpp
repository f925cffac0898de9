#include "engine/navigation/NavInputGeometry.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace st {

namespace {

// Bumped whenever the build pipeline changes what it makes of the same input.
constexpr uint32_t kBuildFormatVersion = 1;

struct Fnv64 {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace

int NavInputGeometry::addVertex(const Vec3& v) {
    verts_.push_back(v.x);
    verts_.push_back(v.y);
    verts_.push_back(v.z);
    return vertexCount() - 1;
}

void NavInputGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool obstacle) {
    // Recast takes (b - a) x (c - a) as the face normal: ground must have it pointing up.
    tris_.push_back(addVertex(a));
    tris_.push_back(addVertex(b));
    tris_.push_back(addVertex(c));
    obstacle_.push_back(obstacle ? 1 : 0);
}

void NavInputGeometry::addBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool obstacle) {
    const Vec3 h = size * 0.5f;
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        c[i] = Vec3(toWorld * Vec4(local, 1.0f));
    }
    const int base = vertexCount();
    for (const Vec3& v : c) addVertex(v);
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2. Faces are wound so that
    // (v1 - v0) x (v2 - v0), Recast's normal, points out of the box.
    static const int faces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // top (+y)
        {0, 1, 5}, {0, 5, 4},  // bottom (-y)
        {0, 2, 3}, {0, 3, 1},  // -z
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 4, 6}, {0, 6, 2},  // -x
        {1, 3, 7}, {1, 7, 5},  // +x
    };
    for (const auto& f : faces) {
        tris_.push_back(base + f[0]);
        tris_.push_back(base + f[1]);
        tris_.push_back(base + f[2]);
        obstacle_.push_back(obstacle ? 1 : 0);
    }
}

void NavInputGeometry::bounds(Vec3& min, Vec3& max) const {
    min = Vec3(std::numeric_limits<float>::max());
    max = Vec3(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i + 2 < verts_.size(); i += 3) {
        Vec3 v(verts_[i], verts_[i + 1], verts_[i + 2]);
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

uint64_t NavInputGeometry::key(const NavAgentType& type) const {
    Fnv64 f;
    f.value(kBuildFormatVersion);
    f.value(type.radius);
    f.value(type.height);
    f.value(type.climb);
    f.value(type.maxSlope);
    f.value(type.cellSize);
    f.value(type.cellHeight);
    f.value(static_cast<int>(type.partition));
    const uint64_t counts[2] = {verts_.size(), tris_.size()};
    f.bytes(counts, sizeof counts);
    f.bytes(verts_.data(), verts_.size() * sizeof(float));
    f.bytes(tris_.data(), tris_.size() * sizeof(int));
    f.bytes(obstacle_.data(), obstacle_.size());
    return f.h;
}

}  // namespace st
