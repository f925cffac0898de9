// Where a widget sits inside its parent's rectangle, in canvas units: anchors (fractions of the
// parent, 0,0 bottom left, 1,1 top right), a pivot (fraction of the widget itself), the offset
// of the pivot from the anchors, and the size beyond the anchors' span. Anchors together at
// (1, 1) with pivot (1, 1) pin a widget to the top right corner; anchors (0,0)-(1,1) with size
// (0, 0) stretch it over the parent. An object under a canvas without one fills its parent.
#pragma once

#include "engine/core/Fields.h"

namespace st {

// A rectangle in canvas units, y up.
struct UiBox {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
};

class RectTransform : public Component {
    ST_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    static void describe(Fields<RectTransform>& f) {
        f.field("anchorMin", &RectTransform::anchorMin);
        f.field("anchorMax", &RectTransform::anchorMax);
        f.field("pivot", &RectTransform::pivot);
        f.field("anchoredPosition", &RectTransform::anchoredPosition);
        f.field("sizeDelta", &RectTransform::sizeDelta);
    }

    // This widget's rectangle inside `parent`.
    UiBox place(const UiBox& parent) const;
};

}  // namespace st
