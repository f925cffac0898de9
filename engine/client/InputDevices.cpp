#include "engine/client/InputDevices.h"

#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"
#include "engine/client/KeyBindings.h"
#include "engine/client/Window.h"
#include "engine/render/gl/AdOverlay.h"
#include "engine/ui/Button.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace st {

namespace {

std::string keyName(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

constexpr int kMousePointer = 0;
constexpr float kStickDeadZone = 0.2f;

}  // namespace

InputDevices::InputDevices(World& world) : world_(world) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) controllerAdded(i);
}

InputDevices::~InputDevices() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

void InputDevices::controllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        for (SDL_GameController* open : controllers_)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
                SDL_GameControllerClose(c);
                return;
            }
        controllers_.push_back(c);
    }
}

void InputDevices::controllerRemoved(int instanceId) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            return;
        }
}

bool InputDevices::overlayTakes(const Vec2& p) {
    AdPlatform* ads = world_.system<AdPlatform>();
    if (!ads) return false;
    if (ads->fullScreenOpen()) {
        if (gl::fullScreenCloseRect(screen_.x, screen_.y).contains(p)) ads->closeFullScreen();
        return true;  // the panel covers everything
    }
    for (const ScreenRect& r : gl::bannerRects(*ads, screen_.x, screen_.y))
        if (r.contains(p)) return true;
    return false;
}

void InputDevices::pointerDown(int id, const Vec2& p) {
    if (overlayTakes(p)) {
        capturedPointers_.insert(id);
        return;
    }
    capturedPointers_.erase(id);
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Down, {}, p, id});
}

void InputDevices::pointerMove(int id, const Vec2& p) {
    if (capturedPointers_.count(id)) return;
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Move, {}, p, id});
}

void InputDevices::pointerUp(int id, const Vec2& p) {
    if (capturedPointers_.erase(id)) return;
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Up, {}, p, id});
}

void InputDevices::key(const std::string& name, bool down) {
    if (name.empty()) return;
    if (down == (held_.count(name) > 0)) return;  // repeats and stray ups
    if (down) held_.insert(name);
    else held_.erase(name);
    world_.input().setKey(name, down);
    if (onKey) onKey(name, down);

    // Escape also closes a full-screen advert, like a phone's back button.
    if (down && name == "escape") {
        if (AdPlatform* ads = world_.system<AdPlatform>(); ads && ads->fullScreenOpen()) {
            ads->closeFullScreen();
            return;
        }
    }
    // Keys that work on-screen buttons: press on the way down, release and click on the way up.
    if (down) {
        if (Button* b = buttonForKey(world_, name, screen_.x, screen_.y)) {
            std::string path(1, '/');
            path += b->gameObject().path();
            pressedButtons_[name] = path;
            world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Press, path});
        }
    } else if (auto it = pressedButtons_.find(name); it != pressedButtons_.end()) {
        const std::string path = it->second;
        pressedButtons_.erase(it);
        world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Release, path});
        world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Click, path});
    }
}

void InputDevices::handle(const SDL_Event& e, const Window& window) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            const Vec2 p = window.toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) pointerDown(kMousePointer, p);
            else pointerUp(kMousePointer, p);
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
            pointerMove(kMousePointer, window.toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p(e.tfinger.x * static_cast<float>(window.pixelWidth()), e.tfinger.y * static_cast<float>(window.pixelHeight()));
            const auto finger = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                int id = 1;  // the smallest free pointer id above the mouse's
                for (bool taken = true; taken; ++id) {
                    taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; });
                    if (!taken) break;
                }
                fingers_[finger] = id;
                pointerDown(id, p);
                return;
            }
            auto it = fingers_.find(finger);
            if (it == fingers_.end()) return;
            if (e.type == SDL_FINGERMOTION) {
                pointerMove(it->second, p);
            } else {
                pointerUp(it->second, p);
                fingers_.erase(it);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;
            key(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return;
        case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(e.cdevice.which); return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            key(keyForControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        default: return;
    }
}

void InputDevices::beginFrame() {
    auto down = [&](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char* n) { return held_.count(n) > 0; });
    };
    InputState& in = world_.input();
    // Keyboard: writes the axes while a steering key is held, and zero once when let go, so that
    // it leaves the on-screen stick alone otherwise.
    Vec2 k(0.0f);
    if (down({"d", "right"})) k.x += 1;
    if (down({"a", "left"})) k.x -= 1;
    if (down({"w", "up"})) k.y += 1;
    if (down({"s", "down"})) k.y -= 1;
    const bool keyboard = k != Vec2(0.0f);
    if (keyboard) {
        k /= glm::length(k);
        in.setAxis("Horizontal", k.x);
        in.setAxis("Vertical", k.y);
    } else if (keyboardSteering_) {
        in.setAxis("Horizontal", 0);
        in.setAxis("Vertical", 0);
    }
    keyboardSteering_ = keyboard;
    if (keyboard || controllers_.empty()) return;
    Vec2 s(0.0f);
    for (SDL_GameController* c : controllers_) {
        const Vec2 v(static_cast<float>(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f,
                     -static_cast<float>(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f);
        if (glm::length(v) > glm::length(s)) s = v;
    }
    const float len = glm::length(s);
    const bool stick = len > kStickDeadZone;
    if (stick) {
        // Rescaled past the dead zone, so that the stick starts from 0 and reaches 1.
        s = s / len * std::min((len - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
        in.setAxis("Horizontal", s.x);
        in.setAxis("Vertical", s.y);
    } else if (stickSteering_) {
        in.setAxis("Horizontal", 0);
        in.setAxis("Vertical", 0);
    }
    stickSteering_ = stick;
}

}  // namespace st
