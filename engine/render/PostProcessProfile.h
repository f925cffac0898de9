// Screen effects applied after the scene is drawn. The game switches the vignette (fly mode);
// a switch goes to the trace as "vignette" {"object", "value"}.
#pragma once

#include "engine/core/Fields.h"

namespace st {

class PostProcessProfile : public Component {
    ST_COMPONENT(PostProcessProfile)
public:
    float vignetteIntensity = 0.45f;
    Color vignetteColor{0, 0, 0, 1};

    static void describe(Fields<PostProcessProfile>& f) {
        f.field("vignette", &PostProcessProfile::vignette_);
        f.field("vignetteIntensity", &PostProcessProfile::vignetteIntensity);
        f.field("vignetteColor", &PostProcessProfile::vignetteColor);
    }

    bool vignette() const { return vignette_; }
    void setVignette(bool on);

private:
    bool vignette_ = false;
};

}  // namespace st
