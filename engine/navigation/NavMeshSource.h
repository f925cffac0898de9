// Marks an object as static navigation input: walkable ground (streets, squares, floors,
// terrain) or an obstacle (buildings, walls) whose footprint agents walk around. The shape is
// the source's own box (`size` around `center` in the object's space), or with `useCollider` the
// object's box, mesh or heightfield collider; the object's transform places it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace st {

class NavInputGeometry;

class NavMeshSource : public Component {
    ST_COMPONENT(NavMeshSource)
public:
    Vec3 size{1.0f};
    Vec3 center{0.0f};
    bool obstacle = false;
    bool useCollider = false;

    static void describe(Fields<NavMeshSource>& f) {
        f.field("size", &NavMeshSource::size);
        f.field("center", &NavMeshSource::center);
        f.field("obstacle", &NavMeshSource::obstacle);
        f.field("useCollider", &NavMeshSource::useCollider);
    }

    // Adds the shape, placed by the object's current transform. False when `useCollider` is set
    // and the object has no collider of a kind that can be used.
    bool appendTo(NavInputGeometry& geometry) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace st
