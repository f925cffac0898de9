/*
 * Builds the vertices and triangles of the basic shapes in their own space, centred on the origin.
 * Helpers append faces to a MeshData and take the current vertex count as their index base, so
 * pieces can be joined in sequence. Round shapes come from a profile turned about the y axis, flat
 * ones from quads. The box also marks vertices with foot values and keeps a second index list,
 * plainIndices, which describes it without the extra band at its foot.
 */
#include "engine/render/gl/PrimitiveMeshes.h"

#include <cmath>
#include <numbers>

namespace st::gl {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Adds a flat face with four vertices of its own, so neighbouring faces keep sharp edges. The
// corners must go round the face counter-clockwise as seen from the side n points to, and are
// split into a-b-c and a-c-d.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A ring-by-ring surface of revolution around y: profile points (radius, height, normal's
// radial and vertical parts), smooth around.
struct ProfilePoint {
    float radius, y, nr, ny;
};

// Adds a grid of profile.size() rings. The count of slices must be positive, as the angle is
// divided by it. A sphere of 8 slices and 6 stacks gets 7 rings of 9 vertices, 63 in all, and 288
// indices.
void revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int slices) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        // The ring closes with a repeated vertex at the full turn, so the index code below can use
        // a + 1 for the last slice without wrapping round.
        for (int s = 0; s <= slices; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
            // Angle zero points along +z and grows towards +x; disc uses the same angles, so its
            // rim meets the walls.
            const float cx = std::sin(a), cz = std::cos(a);
            m.vertices.push_back({Vec3(p.radius * cx, p.y, p.radius * cz), glm::normalize(Vec3(p.nr * cx, p.ny, p.nr * cz))});
        }
    }
    const auto ring = static_cast<uint32_t>(slices + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
            // a and b lie on one ring, c and d below them on the next. Where a ring has shrunk to
            // a point, as at a pole, one of the two triangles has no area.
            const uint32_t a = base + r * ring + s, b = a + 1, c = a + ring, d = c + 1;
            // Profiles run from the top down, so this winding faces outwards.
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

// Adds a fan around a centre vertex. The rim is not shared with the wall, because its normals
// point straight up or down and the edge has to look sharp.
void disc(MeshData& m, float y, float radius, int slices, bool up) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.vertices.push_back({Vec3(0, y, 0), n});
    for (int s = 0; s <= slices; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
        m.vertices.push_back({Vec3(radius * std::sin(a), y, radius * std::cos(a)), n});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        // Seen from above, the rim runs counter-clockwise, so the downward disc swaps two corners
        // to face down.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

}  // namespace

// A side of the box from its bottom edge (a, d) to its top edge (b, c), in two bands: the foot,
// up to the ring, and the rest. The ring's stored height is a placeholder inside the side (the
// vertex program puts it where it belongs), so the side stays one flat rectangle either way.
void side(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const float ring = -0.3f;
    const Vec3 ab(a.x, ring, a.z), dc(d.x, ring, d.z);
    quad(m, a, ab, dc, d, n);
    quad(m, ab, b, c, dc, n);
    // The offsets below count back from the end and rely on the two quads having just added eight
    // vertices in the order a, ab, dc, d, ab, b, c, dc.
    const size_t last = m.vertices.size();
    m.vertices[last - 8].foot = 0.0f;  // a
    m.vertices[last - 7].foot = 2.0f;  // ring above a
    m.vertices[last - 6].foot = 2.0f;  // ring above d
    m.vertices[last - 5].foot = 0.0f;  // d
    m.vertices[last - 4].foot = 2.0f;
    m.vertices[last - 1].foot = 2.0f;
    const auto first = static_cast<uint32_t>(last - 8);
    // The plain version joins the outer corners directly and skips both ring copies; b0 and c0
    // come from the upper quad, a0 and d0 from the lower.
    const uint32_t a0 = first, d0 = first + 3, b0 = first + 5, c0 = first + 6;
    m.plainIndices.insert(m.plainIndices.end(), {a0, b0, c0, a0, c0, d0});
}

void plainQuad(MeshData& m) {
    // Repeats the triangles of the face just added, so it must directly follow its quad: it takes
    // the last four vertices.
    const auto base = static_cast<uint32_t>(m.vertices.size() - 4);
    m.plainIndices.insert(m.plainIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Gives a cube with edges of length 1. It has 40 vertices, 60 indices with the foot bands and 36
// plain ones.
MeshData makeBox() {
    MeshData m;
    const float h = 0.5f;
    // +x, -x, +y, -y, +z, -z; each face counter-clockwise seen from outside.
    side(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    side(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    quad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    plainQuad(m);
    quad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    plainQuad(m);
    // The underside belongs wholly to the foot. This must run before the next side is added, while
    // its vertices are still the last four.
    for (size_t i = m.vertices.size() - 4; i < m.vertices.size(); ++i) m.vertices[i].foot = 0.0f;
    side(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    side(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

// The radius is 0.5. Since r and y are a point on the unit circle, they serve as the normal as
// they stand. Stacks are divided by, so there must be at least one.
MeshData makeSphere(int slices, int stacks) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks);  // 0 at the top
        const float r = std::sin(phi), y = std::cos(phi);
        profile.push_back({0.5f * r, 0.5f * y, r, y});
    }
    MeshData m;
    revolve(m, profile, slices);
    return m;
}

// Two half spheres of radius 0.5 are moved apart by 1, which makes the whole 2 high.
MeshData makeCapsule(int slices, int capStacks) {
    std::vector<ProfilePoint> profile;
    const float radius = 0.5f, halfBody = 0.5f;
    for (int i = 0; i <= capStacks; ++i) {
        const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capStacks);
        profile.push_back({radius * std::sin(phi), halfBody + radius * std::cos(phi), std::sin(phi), std::cos(phi)});
    }
    // This loop starts at the equator where the first one ended. The two rings have the same
    // radius at y = 0.5 and y = -0.5, and revolve joins them into the straight wall.
    for (int i = 0; i <= capStacks; ++i) {
        const float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capStacks);
        profile.push_back({radius * std::sin(phi), -halfBody + radius * std::cos(phi), std::sin(phi), std::cos(phi)});
    }
    MeshData m;
    revolve(m, profile, slices);
    return m;
}

MeshData makeCylinder(int slices) {
    MeshData m;
    // Two profile points, the top one first, make the wall. Its radius is 0.5, its height 2, and
    // its normals are level.
    revolve(m, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}}, slices);
    disc(m, 1.0f, 0.5f, slices, true);
    disc(m, -1.0f, 0.5f, slices, false);
    return m;
}

// A square 10 by 10 at height zero. It has triangles facing up and none facing down.
MeshData makePlane() {
    MeshData m;
    const float h = 5.0f;
    quad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    return m;
}

MeshData makeShape(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return makeBox();
        case MeshShape::Sphere: return makeSphere();
        case MeshShape::Capsule: return makeCapsule();
        case MeshShape::Cylinder: return makeCylinder();
        case MeshShape::Plane: return makePlane();
    }
    // Reached by a value outside the enum, which then shows as a box.
    return makeBox();
}

// Gives round shapes with 8 slices. Box and plane have no coarser form and return an empty mesh,
// which a caller must be ready for.
MeshData makeCoarseShape(MeshShape shape) {
    switch (shape) {
        case MeshShape::Sphere: return makeSphere(8, 6);
        case MeshShape::Capsule: return makeCapsule(8, 2);
        case MeshShape::Cylinder: return makeCylinder(8);
        case MeshShape::Box:
        case MeshShape::Plane: break;
    }
    return {};
}

}  // namespace st::gl
