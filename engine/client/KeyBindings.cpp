/*
 * Ties key names to on-screen buttons. A button's key is its own setting or, failing that, one
 * found from words in its object's name, and buttonForKey compares that key with the wanted one
 * across the laid-out elements. Controller buttons are turned into the same key names, so they can
 * use the same lookup.
 */
#include "engine/client/KeyBindings.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

#include <SDL2/SDL_gamecontroller.h>

#include <cctype>
#include <utility>

namespace st {

namespace {

std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

}  // namespace

std::string keyForButtonName(const std::string& objectName) {
    const std::string n = lower(objectName);
    // The first word found anywhere in the name wins, so order matters: "FlyDownButton" has to
    // meet "flydown" (g) before "fly" (f), and "Playback" gives escape because "back" stands
    // before "play".
    static const std::pair<const char*, const char*> table[] = {
        {"punch", "j"}, {"kick", "k"}, {"jump", "space"}, {"flydown", "g"}, {"fly_down", "g"}, {"land", "g"},
        {"fly", "f"}, {"spinner", "l"}, {"throw", "l"}, {"disc", "l"},
        {"pause", "escape"}, {"resume", "escape"}, {"back", "escape"}, {"close", "escape"}, {"exit", "escape"},
        {"cancel", "escape"}, {"restart", "r"}, {"retry", "r"}, {"play", "return"}, {"next", "return"},
        {"start", "return"}, {"continue", "return"},
    };
    // Magic attacks: a digit in the name picks the number key.
    if (has(n, "magic") || has(n, "majic") || has(n, "spell")) {
        // The first digit from 1 to 9 decides: "Magic3" gives "3", "Magic12" gives "1", and a name
        // with no such digit gives "m".
        for (char c : n)
            if (c >= '1' && c <= '9') return std::string(1, c);
        return "m";
    }
    // These short words must be the whole name or its start, as a search inside names would find
    // "go" in "logo" and "ok" in "smoke".
    if (n == "go" || n.rfind("go_", 0) == 0 || n.rfind("gobutton", 0) == 0 || n == "ok" || n == "yes") return "return";
    for (const auto& [word, key] : table)
        if (has(n, word)) return key;
    return "";
}

std::string keyForButton(const Button& button) {
    if (!button.key.empty()) return lower(button.key);
    return keyForButtonName(button.gameObject().name());
}

Button* buttonForKey(World& world, const std::string& key, float w, float h) {
    Button* best = nullptr;
    for (const UiElement& e : uiElements(world, w, h)) {
        Button* b = e.object->getComponent<Button>();
        // The comparison is exact and button keys are in lower case, so the wanted key must be
        // too.
        if (b && b->accepts() && keyForButton(*b) == key) best = b;  // later ones lie on top
    }
    return best;
}

std::string keyForControllerButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "space";
        case SDL_CONTROLLER_BUTTON_X: return "j";
        case SDL_CONTROLLER_BUTTON_Y: return "k";
        case SDL_CONTROLLER_BUTTON_B: return "l";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "f";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "1";
        case SDL_CONTROLLER_BUTTON_START: return "escape";
        case SDL_CONTROLLER_BUTTON_BACK: return "escape";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "g";
        default: return "";
    }
}

}  // namespace st
