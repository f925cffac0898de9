/*
 * Turns a borrowed grid of heights into a Bullet terrain shape and answers height queries from the
 * same samples. setGrid copies the description, not the heights, and marks the shape as changed;
 * createShape then builds from it, while shapeOffset supplies the shift that lines the shape up
 * with the object's origin. Edited samples need no new shape, but heightsChanged has to report
 * them as a world box. sampleHeight reads the array itself and asks Bullet nothing.
 */
#include "engine/physics/HeightfieldCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace st {

void HeightfieldCollider::setGrid(const HeightfieldGrid& grid) {
    grid_ = grid;
    shapeChanged();
}

ShapePtr HeightfieldCollider::createShape(const Vec3& scale) const {
    // One cell needs two samples each way. The negated comparison also turns away NaN bounds.
    if (!grid_.heights || grid_.columns < 2 || grid_.rows < 2 || !(grid_.maxHeight >= grid_.minHeight)) return nullptr;
    // Bullet reads grid_.heights in place, heights[row * columns + column], y up.
    auto* shape = new btHeightfieldTerrainShape(grid_.columns, grid_.rows, grid_.heights, grid_.minHeight,
                                                grid_.maxHeight, 1, false);
    shape->setLocalScaling(btVector3(grid_.cellSizeX * scale.x, grid_.heightScale * scale.y, grid_.cellSizeZ * scale.z));
    return ShapePtr(shape);
}

// With 5 columns 2 m apart, half.x is 0.5 × 4 × 2 = 4 m, because 5 samples span 4 cells.
Vec3 HeightfieldCollider::shapeOffset(const Vec3& scale) const {
    // Bullet centres the grid on its bounds; the object's origin is the grid's first corner.
    const Vec3 half(0.5f * static_cast<float>(grid_.columns - 1) * grid_.cellSizeX,
                    0.5f * (grid_.minHeight + grid_.maxHeight) * grid_.heightScale,
                    0.5f * static_cast<float>(grid_.rows - 1) * grid_.cellSizeZ);
    return (center_ + half) * scale;
}

void HeightfieldCollider::heightsChanged(int column0, int row0, int columnCount, int rowCount) {
    auto* pw = detail::physicsWorldOf(*this);
    if (!pw || !grid_.heights || columnCount <= 0 || rowCount <= 0) return;
    const Transform& t = transform();
    // An edited sample bends the cells on both sides of it, so the box reaches one sample further
    // each way: editing columns 4 and 5 covers 3 to 6.
    const float x0 = static_cast<float>(column0 - 1) * grid_.cellSizeX + center_.x;
    const float x1 = static_cast<float>(column0 + columnCount) * grid_.cellSizeX + center_.x;
    const float z0 = static_cast<float>(row0 - 1) * grid_.cellSizeZ + center_.z;
    const float z1 = static_cast<float>(row0 + rowCount) * grid_.cellSizeZ + center_.z;
    const float y0 = grid_.minHeight * grid_.heightScale + center_.y;
    const float y1 = grid_.maxHeight * grid_.heightScale + center_.y;
    Vec3 mn(1e30f), mx(-1e30f);
    // The object may be turned, so the world box is taken around all eight transformed corners;
    // bits 0, 1 and 2 of i pick the x, y and z ends.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = t.transformPoint(Vec3(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0));
        mn = glm::min(mn, corner);
        mx = glm::max(mx, corner);
    }
    pw->surfaceChanged(*this, mn - Vec3(0.1f), mx + Vec3(0.1f));
}

float HeightfieldCollider::sampleHeight(float worldX, float worldZ) const {
    if (!grid_.heights || grid_.columns < 2 || grid_.rows < 2) return 0.0f;
    const Transform& t = transform();
    const Vec3 local = t.inverseTransformPoint(Vec3(worldX, t.position().y, worldZ)) - center_;
    const float fx = local.x / grid_.cellSizeX, fz = local.z / grid_.cellSizeZ;
    if (fx < 0.0f || fz < 0.0f || fx > static_cast<float>(grid_.columns - 1) || fz > static_cast<float>(grid_.rows - 1))
        return 0.0f;
    // On the far edge fx equals columns - 1; the clamp keeps cx + 1 inside the array, and u
    // becomes 1 there.
    const int cx = std::min(static_cast<int>(fx), grid_.columns - 2);
    const int cz = std::min(static_cast<int>(fz), grid_.rows - 2);
    const float u = fx - static_cast<float>(cx), v = fz - static_cast<float>(cz);
    auto h = [&](int c, int r) { return grid_.heights[r * grid_.columns + c]; };
    const float top = h(cx, cz) * (1 - u) + h(cx + 1, cz) * u;
    const float bottom = h(cx, cz + 1) * (1 - u) + h(cx + 1, cz + 1) * u;
    const float height = (top * (1 - v) + bottom * v) * grid_.heightScale + center_.y;
    return t.transformPoint(Vec3(local.x + center_.x, height, local.z + center_.z)).y;
}

}  // namespace st
