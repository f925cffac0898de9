// Label and fill changes of objects flagged for the trace, so tests and tools can follow a
// countdown label or a progress bar.
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace st {

namespace {
World* tracingWorld(const Component& c) {
    if (!c.hasOwner() || !c.gameObject().traceActivation || !c.inWorld()) return nullptr;
    return &c.world();
}
}  // namespace

void Text::setText(const std::string& value) {
    if (value == text) return;
    text = value;
    if (World* w = tracingWorld(*this)) w->trace().emit("text", Json{{"object", gameObject().path()}, {"text", text}});
}

void Image::setFillAmount(float f) {
    const float v = std::clamp(f, 0.0f, 1.0f);
    if (v == fillAmount_) return;
    fillAmount_ = v;
    if (World* w = tracingWorld(*this)) w->trace().emit("fill", Json{{"object", gameObject().path()}, {"value", v}});
}

}  // namespace st
