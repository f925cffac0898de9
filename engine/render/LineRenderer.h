// A line through a list of points (the shot line of a gun): on while enabled on an active object.
// Switches go to the trace as "line" {"object", "on"}.
#pragma once

#include "engine/core/Fields.h"
#include "engine/render/SwitchTrace.h"

#include <vector>

namespace st {

class LineRenderer : public SwitchTraced {
    ST_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions{Vec3(0, 0, 0), Vec3(0, 0, 1)};
    float width = 0.1f;
    Color color{1, 1, 1, 1};
    bool useWorldSpace = true;  // false: points are in the object's own space

    static void describe(Fields<LineRenderer>& f) {
        f.field("positions", &LineRenderer::positions);
        f.field("width", &LineRenderer::width);
        f.field("color", &LineRenderer::color);
        f.field("useWorldSpace", &LineRenderer::useWorldSpace);
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n), Vec3(0.0f)); }
    // Sets point i, growing the list when i is past its end; a negative index does nothing.
    void setPosition(int i, const Vec3& p);
    Vec3 position(int i) const;  // origin outside the list
    // The points in world space, as the renderer draws them.
    std::vector<Vec3> worldPositions() const;

protected:
    const char* switchTraceType() const override { return "line"; }
};

}  // namespace st
