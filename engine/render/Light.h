// A light: on while the component is enabled on an active object. The renderer reads its kind,
// colour, intensity and range; switches go to the trace as "light" {"object", "on"}.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/NamedEnum.h"
#include "engine/render/SwitchTrace.h"

namespace st {

enum class LightKind { Point, Directional, Spot };
ST_NAMED_ENUM(LightKind, {LightKind::Point, "Point"}, {LightKind::Directional, "Directional"},
              {LightKind::Spot, "Spot"})

class Light : public SwitchTraced {
    ST_COMPONENT(Light)
public:
    LightKind kind = LightKind::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights, metres
    float spotAngle = 30.0f;  // spot lights, degrees

    static void describe(Fields<Light>& f) {
        f.field("kind", &Light::kind);
        f.field("color", &Light::color);
        f.field("intensity", &Light::intensity);
        f.field("range", &Light::range);
        f.field("spotAngle", &Light::spotAngle);
    }

    // Lit: enabled on an active object.
    bool shining() const { return isActiveAndEnabled(); }

protected:
    const char* switchTraceType() const override { return "light"; }
};

}  // namespace st
