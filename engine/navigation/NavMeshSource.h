// Marks an object's box as static navigation input: walkable ground (streets, squares, floors)
// or an obstacle (buildings, walls) whose footprint agents walk around. The box is `size` around
// `center` in the object's own space, so the object's position, rotation and scale place it.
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

    static void describe(Fields<NavMeshSource>& f) {
        f.field("size", &NavMeshSource::size);
        f.field("center", &NavMeshSource::center);
        f.field("obstacle", &NavMeshSource::obstacle);
    }

    // Adds the box, placed by the object's current transform.
    void appendTo(NavInputGeometry& geometry) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace st
