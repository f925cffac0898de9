// A box collider: `size` is the full extent along the object's axes, scaled by the object.
#pragma once

#include "engine/physics/Collider.h"

namespace st {

class BoxCollider : public Collider {
    ST_COMPONENT(BoxCollider)
public:
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s);

    ShapePtr createShape(const Vec3& scale) const override;

    static void describe(Fields<BoxCollider>& f) {
        f.base<Collider>();
        f.field("size", &BoxCollider::size_);
    }

private:
    Vec3 size_{1.0f};
};

}  // namespace st
