// The look of a thrown disc: its model spins about its own axis and a line trails the last
// stretch of its flight.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/render/LineRenderer.h"

#include <deque>

namespace st::game {

class DiscTrail : public Behaviour {
    ST_COMPONENT(DiscTrail)
public:
    ObjectLink model;                 // spun about its up axis
    float spin = 900.0f;              // degrees per second
    ComponentLink<LineRenderer> line;  // the trail
    int points = 10;                  // positions the trail keeps, one a frame

    static void describe(Fields<DiscTrail>& f) {
        f.field("model", &DiscTrail::model);
        f.field("spin", &DiscTrail::spin);
        f.field("line", &DiscTrail::line);
        f.field("points", &DiscTrail::points);
    }

    void update() override;

private:
    std::deque<Vec3> trail_;
};

}  // namespace st::game
