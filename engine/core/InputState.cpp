/*
 * Keeps held keys and axis values from frame to frame, while endFrame() drops key downs, key ups
 * and untaken key events.
 */
#include "engine/core/InputState.h"

#include <algorithm>

namespace st {

float InputState::getAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void InputState::setAxis(const std::string& name, float value) { axes_[name] = std::clamp(value, -1.0f, 1.0f); }

void InputState::setKey(const std::string& key, bool held) {
    if (held) {
        // A repeat for a key already held stops here, so it gives no second down.
        if (!held_.insert(key).second) return;
        down_.insert(key);
    } else {
        if (!held_.erase(key)) return;
        up_.insert(key);
    }
    keyEvents_.push_back(KeyEvent{key, held});
}

void InputState::endFrame() {
    down_.clear();
    up_.clear();
    keyEvents_.clear();  // nobody routed them (a world without a UI)
}

}  // namespace st
