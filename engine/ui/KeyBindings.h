// The keyboard's stand-ins for the touch controls, the same for a real keyboard in the window and
// for `key` lines of an input script: which on-screen button a key works (the button's own `key`,
// or one its name suggests: J punch, K kick, Space jump, F fly, G fly down, L throw, 1-4 magic,
// Escape pause/back/close, Return play/next/go, R restart), and W A S D or the arrows as the
// joystick's axes.
#pragma once

#include "engine/core/InputState.h"

#include <map>
#include <string>

namespace st {

class Button;
class World;

// The key a button answers to by its object's name; "" when the name suggests none.
std::string keyForButtonName(const std::string& objectName);
// The key a button answers to: its own `key`, else the one its name suggests.
std::string keyForButton(const Button& button);
// The topmost interactable button on screen now that answers to the key; null when none does.
Button* buttonForKey(World& world, const std::string& key, float screenWidth, float screenHeight);
// The joystick deflection the held steering keys ask for (length 0 or 1).
Vec2 keyboardSteering(const InputState& input);

// Works the frame's key events (InputState::takeKeyEvents) into the on-screen buttons and the
// axes; UISystem runs it at step 4 before the pointer events. A key down presses the topmost
// button bound to it, its key up releases and clicks that same button; Escape closes a
// full-screen advert first, as a phone's back button does. While a steering key is held the
// axes follow the keys; when the last one is let go they are set to 0 once, so that the keys
// leave the on-screen stick alone otherwise.
// Trace: "key" {"key", "down", "object"} for a key that worked a button.
class KeyRouter {
public:
    void route(World& world, float screenWidth, float screenHeight);
    // Buttons held by keys are forgotten (their scene is going).
    void clear() { pressed_.clear(); }

private:
    std::map<std::string, std::string> pressed_;  // key → path of the button it holds
    bool steering_ = false;
};

}  // namespace st
