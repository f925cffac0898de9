/*
 * Builds a Bullet triangle mesh from the collider's vertices and indices. setMesh takes over both
 * arrays and marks the shape as changed; createShape flattens them into buffers that the collider
 * owns, because Bullet keeps pointers to them.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/detail/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace st {

// Defined here, where Bullet's type is complete, since the header only forward-declares what
// meshData_ owns.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

ShapePtr MeshCollider::createShape(const Vec3& scale) const {
    // Leftover indices are dropped: 8 indices make 2 triangles.
    const size_t triangles = indices_.size() / 3;
    if (triangles == 0 || vertices_.empty()) return nullptr;
    // Refilling these buffers invalidates a shape from an earlier call.
    bulletVertices_.clear();
    bulletVertices_.reserve(vertices_.size() * 3);
    for (const Vec3& v : vertices_) {
        bulletVertices_.push_back(v.x);
        bulletVertices_.push_back(v.y);
        bulletVertices_.push_back(v.z);
    }
    bulletIndices_.clear();
    const int vertexCount = static_cast<int>(vertices_.size());
    for (size_t t = 0; t < triangles; ++t) {
        const int a = indices_[t * 3], b = indices_[t * 3 + 1], c = indices_[t * 3 + 2];
        // A triangle with an index out of range is skipped, since Bullet would read outside the
        // vertex array.
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        bulletIndices_.insert(bulletIndices_.end(), {a, b, c});
    }
    if (bulletIndices_.empty()) return nullptr;
    meshData_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(bulletIndices_.size() / 3), bulletIndices_.data(), 3 * static_cast<int>(sizeof(int)),
        vertexCount, bulletVertices_.data(), 3 * static_cast<int>(sizeof(float)));
    auto* shape = new btBvhTriangleMeshShape(meshData_.get(), true);
    shape->setLocalScaling(detail::toBt(scale));
    return ShapePtr(shape);
}

}  // namespace st
