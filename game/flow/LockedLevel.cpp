#include "game/flow/LockedLevel.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/AudioManager.h"

#include <cmath>

namespace st::game {

void LockedLevel::shake() {
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return;
    if (left_ <= 0.0f) rest_ = rect->anchoredPosition;  // a shake already under way keeps its rest
    left_ = seconds;
    world().trace().emit("locked", Json{{"object", gameObject().path()}});
    if (!sound.empty()) AudioManager::_Instance.with([&](AudioManager& m) { m.OnHuntingFishSound(sound); });
}

void LockedLevel::update() {
    if (left_ <= 0.0f) return;
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return;
    left_ = std::max(0.0f, left_ - world().clock().unscaledDeltaTime);
    const float done = seconds > 0.0f ? 1.0f - left_ / seconds : 1.0f;
    // A swing that dies away, back at rest at the end.
    const float offset = amplitude * (1.0f - done) * std::sin(done * swings * 2.0f * 3.14159265f);
    rect->anchoredPosition = rest_ + Vec2(left_ > 0.0f ? offset : 0.0f, 0.0f);
}

}  // namespace st::game
