// The scene's light and air, as the windowed renderer draws them: ambient light from the sky
// and the ground, distance fog, and how far the sun's shadows reach. A scene without one gets
// these defaults; the sky's colour is the active camera's background.
#pragma once

#include "engine/core/Fields.h"

namespace st {

class RenderEnvironment : public Component {
    ST_COMPONENT(RenderEnvironment)
public:
    Color skyAmbient{0.50f, 0.56f, 0.66f, 1.0f};
    Color groundAmbient{0.30f, 0.28f, 0.25f, 1.0f};
    bool fog = true;
    float fogStart = 40.0f;        // metres from the camera
    float fogEnd = 220.0f;
    float shadowDistance = 60.0f;  // metres of scene in front of the camera that cast sun shadows

    static void describe(Fields<RenderEnvironment>& f) {
        f.field("skyAmbient", &RenderEnvironment::skyAmbient);
        f.field("groundAmbient", &RenderEnvironment::groundAmbient);
        f.field("fog", &RenderEnvironment::fog);
        f.field("fogStart", &RenderEnvironment::fogStart);
        f.field("fogEnd", &RenderEnvironment::fogEnd);
        f.field("shadowDistance", &RenderEnvironment::shadowDistance);
    }
};

}  // namespace st
