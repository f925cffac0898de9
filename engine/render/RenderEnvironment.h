// The scene's light and air, as the windowed renderer draws them: ambient light from the sky
// and the ground, distance fog, how far the sun's shadows reach, and the time of day. A scene
// without one gets these defaults; the sky's colour is the active camera's background and the
// sun is the scene's brightest directional light.
//
// timeOfDay (hours, 0..24) says what the colours alone do not: at night (19:30 to 4:30, coming
// on from 18:00 and going by 6:00) the windows of the city are lit, stars come out and the sun's
// disc is drawn as the moon. A night scene still sets its own dark sky colour,
// sun (moonlight) colour and ambient light.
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
    float timeOfDay = 12.0f;       // hours

    // 0 by day, 1 at night, in between at dusk and dawn.
    float night() const;

    static void describe(Fields<RenderEnvironment>& f) {
        f.field("skyAmbient", &RenderEnvironment::skyAmbient);
        f.field("groundAmbient", &RenderEnvironment::groundAmbient);
        f.field("fog", &RenderEnvironment::fog);
        f.field("fogStart", &RenderEnvironment::fogStart);
        f.field("fogEnd", &RenderEnvironment::fogEnd);
        f.field("shadowDistance", &RenderEnvironment::shadowDistance);
        f.field("timeOfDay", &RenderEnvironment::timeOfDay);
    }
};

}  // namespace st
