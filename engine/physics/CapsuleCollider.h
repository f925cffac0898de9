// A capsule collider: `height` is the full length tip to tip along `direction`
// (0 = x, 1 = y, 2 = z of the object), `radius` that of its round ends.
#pragma once

#include "engine/physics/Collider.h"

namespace st {

class CapsuleCollider : public Collider {
    ST_COMPONENT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

    ShapePtr createShape(const Vec3& scale) const override;

    static void describe(Fields<CapsuleCollider>& f) {
        f.base<Collider>();
        f.field("radius", &CapsuleCollider::radius_);
        f.field("height", &CapsuleCollider::height_);
        f.field("direction", &CapsuleCollider::direction_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace st
