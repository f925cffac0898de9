// A value between a minimum and a maximum (the health bar, a volume control). Setting a new
// value calls the onValueChanged bindings, passing the value to bindings without an argument.
// An interactable slider also follows a pointer dragged across it.
#pragma once

#include "engine/core/Fields.h"
#include "engine/ui/UiBinding.h"

#include <vector>

namespace st {

class Slider : public Component {
    ST_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<UiBinding> onValueChanged;

    static void describe(Fields<Slider>& f) {
        f.field("minValue", &Slider::minValue);
        f.field("maxValue", &Slider::maxValue);
        f.field("wholeNumbers", &Slider::wholeNumbers);
        f.field("value", &Slider::value_);
        f.field("interactable", &Slider::interactable);
        f.field("onValueChanged", &Slider::onValueChanged);
    }

    // The value, kept within the range.
    float value() const { return limit(value_); }
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = limit(v); }
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    bool accepts() const { return interactable && isActiveAndEnabled(); }

private:
    float limit(float v) const;
    float value_ = 0.0f;
};

}  // namespace st
