// The static geometry a navigation mesh is built from: a triangle soup in world space where each
// triangle is either walkable ground or an obstacle (its volume blocks, its top is never walked).
#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavAgentType.h"

#include <cstdint>
#include <vector>

namespace st {

class NavInputGeometry {
public:
    // A box of `size` centred at `center` in the space of `toWorld` (position, rotation, scale).
    void addBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool obstacle);
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool obstacle);

    bool empty() const { return tris_.empty(); }
    int vertexCount() const { return static_cast<int>(verts_.size() / 3); }
    int triangleCount() const { return static_cast<int>(tris_.size() / 3); }
    const float* vertices() const { return verts_.data(); }
    const int* triangles() const { return tris_.data(); }
    // Per triangle: 1 for an obstacle, 0 for walkable ground.
    const std::vector<uint8_t>& obstacleFlags() const { return obstacle_; }
    void bounds(Vec3& min, Vec3& max) const;

    // A 64-bit key of this geometry together with the settings it is built with: equal inputs
    // give equal keys from run to run; any change to a vertex or a setting gives another key.
    uint64_t key(const NavAgentType& type) const;

private:
    int addVertex(const Vec3& v);
    std::vector<float> verts_;
    std::vector<int> tris_;
    std::vector<uint8_t> obstacle_;
};

}  // namespace st
