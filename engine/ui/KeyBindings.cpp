/*
 * Maps keys to on-screen buttons and to the steering axes. On a key down, KeyRouter::route looks
 * up the button, remembers its path in pressed_ and hands UISystem a press aimed at that path. The
 * key up uses the remembered path, not a new lookup, so it reaches the button that was pressed
 * even if another now lies on top. The axes are worked out once, after the events, from the keys
 * held then.
 */
#include "engine/ui/KeyBindings.h"

#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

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
    // The first word found in the name wins, so the order matters: "restart" stands before
    // "start", and "flydown" before "fly". "FlyDownButton" therefore gives "g"; with "fly" first
    // it would give "f".
    static const std::pair<const char*, const char*> table[] = {
        {"punch", "j"}, {"kick", "k"}, {"jump", "space"}, {"flydown", "g"}, {"fly_down", "g"}, {"land", "g"},
        {"fly", "f"}, {"spinner", "l"}, {"throw", "l"}, {"disc", "l"},
        {"pause", "escape"}, {"resume", "escape"}, {"back", "escape"}, {"close", "escape"}, {"exit", "escape"},
        {"cancel", "escape"}, {"restart", "r"}, {"retry", "r"}, {"play", "return"}, {"next", "return"},
        {"start", "return"}, {"continue", "return"},
    };
    // Magic attacks: a digit in the name picks the number key.
    if (has(n, "magic") || has(n, "majic") || has(n, "spell")) {
        for (char c : n)
            if (c >= '1' && c <= '9') return std::string(1, c);
        return "m";
    }
    // These short words need a whole name or a prefix, since a plain search for "go" would also
    // match "goal".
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
        if (b && b->accepts() && keyForButton(*b) == key) best = b;  // later ones lie on top
    }
    return best;
}

Vec2 keyboardSteering(const InputState& in) {
    auto held = [&](const char* a, const char* b) { return in.getKey(a) || in.getKey(b); };
    Vec2 k(0.0f);
    if (held("d", "right")) k.x += 1;
    if (held("a", "left")) k.x -= 1;
    if (held("w", "up")) k.y += 1;
    if (held("s", "down")) k.y -= 1;
    // Diagonals are scaled to length 1, so "d" with "w" gives about (0.71, 0.71). Opposite keys
    // cancel to zero, which is returned as it is because dividing by its length would give NaN.
    return k == Vec2(0.0f) ? k : k / glm::length(k);
}

void KeyRouter::route(World& world, float w, float h) {
    InputState& in = world.input();
    UISystem* ui = world.system<UISystem>();
    for (const KeyEvent& k : in.takeKeyEvents()) {
        if (world.frameAborted()) break;  // the rest belonged to the scene being left
        if (k.down && k.key == "escape") {
            if (AdPlatform* ads = world.system<AdPlatform>(); ads && ads->fullScreenOpen()) {
                ads->closeFullScreen();
                // An Escape spent on an advert records no press, so it does not also work a pause
                // or back button underneath.
                continue;
            }
        }
        std::string path;
        if (k.down) {
            Button* b = buttonForKey(world, k.key, w, h);
            if (!b) continue;
            path = "/" + b->gameObject().path();
            pressed_[k.key] = path;
        } else {
            auto it = pressed_.find(k.key);
            if (it == pressed_.end()) continue;
            // The path is copied out before erase destroys the map's string.
            path = it->second;
            pressed_.erase(it);
        }
        world.trace().emit("key", Json{{"key", k.key}, {"down", k.down}, {"object", path.substr(1)}});
        if (!ui) continue;
        if (k.down) {
            ui->handle(world, PointerEvent{PointerEvent::Kind::Press, path});
        } else {
            ui->handle(world, PointerEvent{PointerEvent::Kind::Release, path});
            // The release bindings may have ended the frame, and then the click must not follow.
            if (!world.frameAborted()) ui->handle(world, PointerEvent{PointerEvent::Kind::Click, path});
        }
    }
    const Vec2 k = keyboardSteering(in);
    const bool steering = k != Vec2(0.0f);
    if (steering || steering_) {
        in.setAxis("Horizontal", k.x);
        in.setAxis("Vertical", k.y);
    }
    steering_ = steering;
}

}  // namespace st
