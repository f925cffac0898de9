// Desktop stand-ins for the touch controls: which on-screen button a key works (the button's own
// `key`, or one its name suggests: J punch, K kick, Space jump, F fly, G fly down, L throw,
// 1-4 magic, Escape pause/back/close, Return play/next), and which key each game-controller
// button stands for.
#pragma once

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
// The key a game-controller button stands for ("" for none). Uses SDL's button numbering.
std::string keyForControllerButton(int sdlButton);

}  // namespace st
