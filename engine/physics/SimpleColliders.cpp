// Shapes of the box, sphere and capsule colliders.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace st {

namespace {
float largest(const Vec3& s) { return std::max({s.x, s.y, s.z}); }
}  // namespace

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    shapeChanged();
}

ShapePtr BoxCollider::createShape(const Vec3& scale) const {
    // Bullet takes half extents. abs handles mirrored scales, and the floor keeps a flat box from
    // having zero thickness: size 2 at scale -1.5 gives 1.5.
    const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-3f));
    auto* box = new btBoxShape(detail::toBt(half));
    // Bullet's default margin rounds small boxes; keep it below a tenth of the thinnest side.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.2f));
    return ShapePtr(box);
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

ShapePtr SphereCollider::createShape(const Vec3& scale) const {
    // The floor of 1 mm keeps a zero radius from making an empty sphere.
    return ShapePtr(new btSphereShape(std::max(1e-3f, std::abs(radius_) * largest(scale))));
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    shapeChanged();
}

ShapePtr CapsuleCollider::createShape(const Vec3& scale) const {
    // Directions outside 0 to 2 are clamped so that scale[axis] stays in bounds.
    const int axis = std::clamp(direction_, 0, 2);
    const float along = scale[axis];
    // The modulo picks the other two axes: for axis 2 they are 0 and 1. The larger scale widens
    // the radius.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(1e-3f, std::abs(radius_) * across);
    // Bullet wants the length between the cap centres, not the full height. Height 2 with radius
    // 0.5 leaves 1; height 0.8 would give -0.2, so it becomes 0 and the capsule is a sphere.
    const float segment = std::max(0.0f, std::abs(height_) * along - 2.0f * r);
    switch (axis) {
    case 0: return ShapePtr(new btCapsuleShapeX(r, segment));
    case 2: return ShapePtr(new btCapsuleShapeZ(r, segment));
    default: return ShapePtr(new btCapsuleShape(r, segment));
    }
}

}  // namespace st
