// The bot's fingers: taps on on-screen controls at their place on the screen, and one finger
// held on the stick. Everything goes through the pointer events a touch screen would give, so
// a control that is hidden, covered or refusing input does not answer the bot either.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace st {
class GameObject;
class World;
}

namespace st::autoplay {

class Touch {
public:
    explicit Touch(World& world) : world_(world) {}

    // The control on screen at that path (its own or a parent's canvas active), else nothing.
    GameObject* control(const std::string& path) const;
    // A tap at the control's centre: a button there clicks. False when it is not on screen.
    bool tap(const std::string& path);
    bool tap(GameObject& control);

    // Holds the stick at `path` deflected by `deflection` (-1..1 each way, up positive). The
    // finger goes down on its first use and stays until `letGo`.
    bool stick(const std::string& path, Vec2 deflection);
    void letGo();
    bool holdingStick() const { return stickHeld_; }

    // Holds a finger down on the control at `path` (a button that acts while held) until
    // `release`. False when it is not on screen.
    bool hold(const std::string& path);
    void release();
    bool holding() const { return held_; }

private:
    World& world_;
    bool stickHeld_ = false;
    bool held_ = false;
    Vec2 heldAt_{0.0f};
    static constexpr int kStickFinger = 1;
    static constexpr int kTapFinger = 2;
    static constexpr int kHoldFinger = 3;
};

}  // namespace st::autoplay
