// A picture on the screen: a sprite name, a tint, and a fill amount for bars and timers
// (0 shows nothing, 1 all of it). A raycast target takes the pointer over its rectangle.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/NamedEnum.h"

#include <algorithm>
#include <string>

namespace st {

enum class ImageFill { Horizontal, Vertical, Radial };
ST_NAMED_ENUM(ImageFill, {ImageFill::Horizontal, "Horizontal"}, {ImageFill::Vertical, "Vertical"},
              {ImageFill::Radial, "Radial"})

class Image : public Component {
    ST_COMPONENT(Image)
public:
    std::string sprite;  // picture name; empty: a plain rectangle in `color`
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    bool filled = false;  // drawn only up to fillAmount
    ImageFill fillMethod = ImageFill::Horizontal;

    static void describe(Fields<Image>& f) {
        f.field("sprite", &Image::sprite);
        f.field("color", &Image::color);
        f.field("raycastTarget", &Image::raycastTarget);
        f.field("filled", &Image::filled);
        f.field("fillMethod", &Image::fillMethod);
        f.field("fillAmount", &Image::fillAmount_);
    }

    float fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
    // On an object flagged for the trace, a change goes to it as "fill" {"object", "value"}.
    void setFillAmount(float f);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace st
