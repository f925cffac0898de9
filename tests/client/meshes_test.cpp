// The primitive meshes the renderer instances: the box's sides carry the ring of vertices the
// vertex program lifts to the foot of a wall, and its plain index list (the shadow map's) covers
// the same faces without it; the round shapes' coarse surfaces keep to the shapes.
#include "engine/render/gl/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// How far a point lies outside the unit shape (negative: inside): a sphere 1 m across, a capsule
// and a cylinder 1 m across and 2 m tall.
float outside(MeshShape shape, Vec3 p) {
    const float radial = std::sqrt(p.x * p.x + p.z * p.z);
    switch (shape) {
        case MeshShape::Sphere: return glm::length(p) - 0.5f;
        case MeshShape::Capsule: return glm::length(Vec3(p.x, p.y - std::clamp(p.y, -0.5f, 0.5f), p.z)) - 0.5f;
        case MeshShape::Cylinder: return std::max(radial - 0.5f, std::abs(p.y) - 1.0f);
        default: return 0.0f;
    }
}

// A coarse surface has fewer triangles, all facing out, its vertices on the shape and every edge
// within 14 % of the radius inside it; the box and the plane have none.
TEST(PrimitiveMeshes, TheCoarseRoundShapesKeepToTheShapeInFewerTriangles) {
    for (const MeshShape shape : {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder}) {
        SCOPED_TRACE(static_cast<int>(shape));
        ASSERT_TRUE(hasCoarseShape(shape));
        const MeshData full = makeShape(shape), coarse = makeCoarseShape(shape);
        ASSERT_FALSE(coarse.indices.empty());
        EXPECT_LE(static_cast<float>(coarse.indices.size()), 0.6f * static_cast<float>(full.indices.size()));
        for (const MeshVertex& v : coarse.vertices) EXPECT_NEAR(outside(shape, v.position), 0.0f, 1e-5f);
        float deepest = 0.0f;
        for (size_t i = 0; i + 2 < coarse.indices.size(); i += 3) {
            const Vec3 a = coarse.vertices[coarse.indices[i]].position, b = coarse.vertices[coarse.indices[i + 1]].position,
                       c = coarse.vertices[coarse.indices[i + 2]].position;
            const Vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) < 1e-6f) continue;  // two corners at a pole: no triangle
            EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f);  // wound to face out from the middle
            for (const Vec3 mid : {(a + b) * 0.5f, (b + c) * 0.5f, (c + a) * 0.5f}) deepest = std::min(deepest, outside(shape, mid));
        }
        EXPECT_GT(deepest, -0.14f * 0.5f);
    }
    EXPECT_FALSE(hasCoarseShape(MeshShape::Box) || hasCoarseShape(MeshShape::Plane));
    EXPECT_TRUE(makeCoarseShape(MeshShape::Box).indices.empty() && makeCoarseShape(MeshShape::Plane).indices.empty());
}

}  // namespace
}  // namespace st::gl
