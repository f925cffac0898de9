// The unit shapes objects are drawn with, built on the CPU: a 1 m cube, a sphere 1 m across, a
// capsule and a cylinder 1 m across and 2 m tall (along y), and a 10 m × 10 m plane facing up,
// all centred on the object's origin. The object's transform scales them.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace st::gl {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    // A box's sides: 0 on the bottom edge, 2 on the ring the vertex program lifts to a fixed
    // height above it (the foot of a wall, shaded darker), 1 everywhere else.
    float foot = 1.0f;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // The same surface in the fewest triangles, for passes that need its depth only (a box
    // without its foot ring); empty when that is `indices` itself.
    std::vector<uint32_t> plainIndices;
};

MeshData makeBox();
MeshData makeSphere(int slices = 14, int stacks = 9);
MeshData makeCapsule(int slices = 10, int capStacks = 3);
MeshData makeCylinder(int slices = 20);
MeshData makePlane();
MeshData makeShape(MeshShape shape);

// The round shapes again in fewer triangles (a sphere 96 for 252, a capsule 80 for 140, a
// cylinder 32 for 80), for what is drawn only a few pixels (or shadow-map texels) across, where
// the finer surface is lost anyway: its vertices lie on the shape, its edges at most 14 % of the
// radius inside it. Empty for the box and the plane.
MeshData makeCoarseShape(MeshShape shape);
inline bool hasCoarseShape(MeshShape shape) {
    return shape == MeshShape::Sphere || shape == MeshShape::Capsule || shape == MeshShape::Cylinder;
}

}  // namespace st::gl
