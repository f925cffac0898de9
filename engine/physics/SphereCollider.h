// A sphere collider; the radius is scaled by the largest of the object's scale factors.
#pragma once

#include "engine/physics/Collider.h"

namespace st {

class SphereCollider : public Collider {
    ST_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);

    ShapePtr createShape(const Vec3& scale) const override;

    static void describe(Fields<SphereCollider>& f) {
        f.base<Collider>();
        f.field("radius", &SphereCollider::radius_);
    }

private:
    float radius_ = 0.5f;
};

}  // namespace st
