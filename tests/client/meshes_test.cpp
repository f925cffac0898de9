// The primitive meshes the renderer instances: the box's sides carry the ring of vertices the
// vertex program lifts to the foot of a wall, and its plain index list (the shadow map's) covers
// the same faces without it.
#include "engine/render/gl/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace st::gl {
namespace {

// Area of the triangles of `indices` by the outward direction they face (from their winding).
std::map<std::tuple<int, int, int>, float> areaByFacing(const MeshData& m, const std::vector<uint32_t>& indices) {
    std::map<std::tuple<int, int, int>, float> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 a = m.vertices[indices[i]].position, b = m.vertices[indices[i + 1]].position, c = m.vertices[indices[i + 2]].position;
        const Vec3 n = glm::cross(b - a, c - a);
        const float area = 0.5f * glm::length(n);
        const Vec3 d = glm::normalize(n);
        out[{static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)), static_cast<int>(std::lround(d.z))}] += area;
    }
    return out;
}

TEST(PrimitiveMeshes, TheBoxHasAFootRingAndAPlainSurfaceOfTheSameFaces) {
    const MeshData box = makeBox();
    ASSERT_EQ(box.plainIndices.size(), 36u);  // six faces of two triangles
    const auto full = areaByFacing(box, box.indices), plain = areaByFacing(box, box.plainIndices);
    ASSERT_EQ(full.size(), 6u);
    for (const auto& [facing, area] : full) {
        EXPECT_NEAR(area, 1.0f, 1e-5f);  // each face of the unit box, whole, facing outwards
        ASSERT_TRUE(plain.count(facing));
        EXPECT_NEAR(plain.at(facing), 1.0f, 1e-5f);
        // The winding agrees with the stored normals.
        for (const MeshVertex& v : box.vertices)
            if (std::lround(v.normal.x) == std::get<0>(facing) && std::lround(v.normal.y) == std::get<1>(facing) &&
                std::lround(v.normal.z) == std::get<2>(facing))
                EXPECT_NEAR(glm::dot(v.position, v.normal), 0.5f, 1e-6f);
    }
    int ring = 0, bottom = 0;
    for (const MeshVertex& v : box.vertices) {
        if (v.foot > 1.5f) {
            ++ring;
            EXPECT_EQ(v.normal.y, 0.0f);  // on a side
            EXPECT_GT(v.position.y, -0.5f);
            EXPECT_LT(v.position.y, 0.5f);
        } else if (v.foot < 0.5f) {
            ++bottom;
            EXPECT_EQ(v.position.y, -0.5f);  // the bottom edge and the bottom face only
        } else {
            EXPECT_FALSE(v.normal.y == 0.0f && v.position.y == -0.5f);  // no side's bottom edge is left lit
        }
    }
    EXPECT_EQ(ring, 16);        // two ring vertices in each of a side's two bands
    EXPECT_EQ(bottom, 8 + 4);   // two a side, and the bottom face
    // The other shapes have no ring and draw the shadow map with their own surface.
    for (MeshShape s : {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder, MeshShape::Plane}) {
        const MeshData m = makeShape(s);
        EXPECT_TRUE(m.plainIndices.empty());
        for (const MeshVertex& v : m.vertices) EXPECT_EQ(v.foot, 1.0f);
    }
}

}  // namespace
}  // namespace st::gl
