// A static triangle mesh: vertices in the object's space and three indices per triangle.
// Only static or kinematic (never on a dynamic body). Rays hit its triangles from the front
// side only (counter-clockwise seen from outside).
#pragma once

#include "engine/physics/Collider.h"

#include <vector>

class btTriangleIndexVertexArray;

namespace st {

class MeshCollider : public Collider {
    ST_COMPONENT(MeshCollider)
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);

    ShapePtr createShape(const Vec3& scale) const override;

    static void describe(Fields<MeshCollider>& f) {
        f.base<Collider>();
        f.field("vertices", &MeshCollider::vertices_);
        f.field("indices", &MeshCollider::indices_);
    }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    // Bullet reads the triangles in place from this copy while the shape lives.
    mutable std::vector<float> bulletVertices_;
    mutable std::vector<int> bulletIndices_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> meshData_;
};

}  // namespace st
