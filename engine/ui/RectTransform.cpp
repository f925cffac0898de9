/*
 * Computes a widget's box from its parent's box.
 */
#include "engine/ui/RectTransform.h"

namespace st {

UiBox RectTransform::place(const UiBox& parent) const {
    const Vec2 lo = parent.min + anchorMin * parent.size;
    const Vec2 hi = parent.min + anchorMax * parent.size;
    UiBox box;
    box.size = (hi - lo) + sizeDelta;
    // With a parent 1280 wide from 0, anchors and pivot at 1 and width 100, the pivot lands at
    // 1280 and min.x at 1180.
    const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    box.min = pivotAt - box.size * pivot;
    return box;
}

}  // namespace st
