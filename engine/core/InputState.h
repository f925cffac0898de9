// What the player is doing this frame: virtual joystick axes, held keys and pointer events.
// Devices (window, touch, input scripts) write it at the start of a frame; behaviours read it.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace st {

struct PointerEvent {
    enum class Kind { Tap, Click, Press, Release, Down, Up, Move };
    Kind kind = Kind::Tap;
    std::string targetPath;  // scripted events name their target object
    Vec2 screen{0.0f};       // pixel position for device events
    int pointerId = 0;
    int scriptLine = 0;      // the input-script line it came from (0: a device)
};

// A key going down or up, in the order the devices and scripts sent them.
struct KeyEvent {
    std::string key;
    bool down = false;
};

class InputState {
public:
    // Axes "Horizontal" and "Vertical", -1..1.
    float getAxis(const std::string& name) const;
    void setAxis(const std::string& name, float value);

    bool getKey(const std::string& key) const { return held_.count(key) > 0; }
    bool getKeyDown(const std::string& key) const { return down_.count(key) > 0; }
    bool getKeyUp(const std::string& key) const { return up_.count(key) > 0; }
    // A change of held state is also queued as a KeyEvent (repeats and stray ups are not).
    void setKey(const std::string& key, bool held);
    std::vector<KeyEvent> takeKeyEvents() { return std::exchange(keyEvents_, {}); }

    void pushPointer(PointerEvent e) { pointer_.push_back(std::move(e)); }
    std::vector<PointerEvent> takePointerEvents() { return std::exchange(pointer_, {}); }

    // Called once a frame after everyone has read it: key downs and ups last one frame.
    void endFrame();

private:
    std::unordered_map<std::string, float> axes_;
    std::unordered_set<std::string> held_, down_, up_;
    std::vector<PointerEvent> pointer_;
    std::vector<KeyEvent> keyEvents_;
};

}  // namespace st
