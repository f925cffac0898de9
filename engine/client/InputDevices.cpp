/*
 * Translates SDL mouse, touch, keyboard and game-controller events into the world's pointer
 * events, key states and steering axes. handle() takes events as they arrive, while beginFrame()
 * polls the sticks once a frame, before the world's frame runs. Presses pass through the ad
 * overlay first, and a pointer it takes stays hidden from the game until it is released.
 * Controller buttons become key names and share the keyboard's path, so the onKey listener hears
 * both.
 */
#include "engine/client/InputDevices.h"

#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"
#include "engine/client/Window.h"
#include "engine/render/gl/AdOverlay.h"
#include "engine/ui/KeyBindings.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace st {

namespace {

std::string keyName(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    // The cast matters because tolower is undefined for negative char values, which non-ASCII key
    // names can contain.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

// The key a game-controller button stands for ("" for none).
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
        // key() ignores the empty name, so unmapped buttons do nothing.
        default: return "";
    }
}

// Fingers are numbered from 1, so they cannot collide with the mouse.
constexpr int kMousePointer = 0;
constexpr float kStickDeadZone = 0.2f;

}  // namespace

InputDevices::InputDevices(World& world) : world_(world) {
    // Picks up controllers already plugged in; SDL may also announce them by event, which
    // controllerAdded() recognises as duplicates.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) controllerAdded(i);
}

InputDevices::~InputDevices() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

void InputDevices::controllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // Opening a controller twice yields the same device with one more reference, so a
        // duplicate is closed once to drop that reference and is not listed again.
        for (SDL_GameController* open : controllers_)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
                SDL_GameControllerClose(c);
                return;
            }
        controllers_.push_back(c);
    }
}

// SDL reports removal by instance id, whereas an added device comes as a device index; the two are
// not interchangeable.
void InputDevices::controllerRemoved(int instanceId) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            return;
        }
}

// Tells whether the overlay swallows a press at p, and has a side effect: a press on the close
// button shuts the full-screen ad. That press counts as taken too, so it does not reach the game
// beneath.
bool InputDevices::overlayTakes(const Vec2& p) {
    AdPlatform* ads = world_.system<AdPlatform>();
    if (!ads) return false;
    if (ads->fullScreenOpen()) {
        if (gl::fullScreenCloseRect(screen_.x, screen_.y).contains(p)) ads->closeFullScreen();
        return true;  // the panel covers everything
    }
    for (const ScreenRect& r : gl::bannerRects(*ads, screen_.x, screen_.y, density_))
        if (r.contains(p)) return true;
    return false;
}

void InputDevices::pointerDown(int id, const Vec2& p) {
    if (overlayTakes(p)) {
        capturedPointers_.insert(id);
        return;
    }
    // A press that reaches the game must not inherit a capture left under the same id, or its
    // moves and release would be dropped.
    capturedPointers_.erase(id);
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Down, {}, p, id});
}

void InputDevices::pointerMove(int id, const Vec2& p) {
    if (capturedPointers_.count(id)) return;
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Move, {}, p, id});
}

void InputDevices::pointerUp(int id, const Vec2& p) {
    // erase() returns 1 for a captured pointer, which both ends the capture and swallows the
    // release, so the game sees no Up without its Down.
    if (capturedPointers_.erase(id)) return;
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Up, {}, p, id});
}

void InputDevices::key(const std::string& name, bool down) {
    if (name.empty()) return;
    // Only changes of state pass, so onKey, and through it the recorder, gets one call per press
    // and one per release.
    if (down == world_.input().getKey(name)) return;  // repeats and stray ups
    // The UI routes it into buttons and axes at step 4, as it does a scripted key.
    world_.input().setKey(name, down);
    if (onKey) onKey(name, down);
}

void InputDevices::handle(const SDL_Event& e, const Window& window) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also synthesises mouse events from touches; these are skipped because the finger
            // events below already cover them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            const Vec2 p = window.toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) pointerDown(kMousePointer, p);
            else pointerUp(kMousePointer, p);
            return;
        }
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so the game gets drags but no
            // hovering.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
            pointerMove(kMousePointer, window.toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, unlike mouse coordinates: 0.5 across
            // 1920 pixels is 960.
            const Vec2 p(e.tfinger.x * static_cast<float>(window.pixelWidth()), e.tfinger.y * static_cast<float>(window.pixelHeight()));
            const auto finger = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // Ids are reused: with fingers 1 and 2 down, lifting the first lets the next touch
                // become 1 again. The break leaves the loop before the increment, so id is still
                // the free one.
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
            // A finger whose press was not seen has no pointer id, so its events are dropped.
            if (it == fingers_.end()) return;
            if (e.type == SDL_FINGERMOTION) {
                pointerMove(it->second, p);
            } else {
                // The release needs the id held in the map entry, so the entry is erased
                // afterwards.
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
    // The keys steer at step 4 (KeyRouter) and win over the stick while one is held.
    InputState& in = world_.input();
    const bool keyboard = keyboardSteering(in) != Vec2(0.0f);
    // Returning here leaves stickSteering_ as it was, so a stick let go while keys were held still
    // gets its axes cleared once the keys are up.
    if (keyboard || controllers_.empty()) return;
    // With several controllers the stick pushed furthest wins; they are not added together.
    Vec2 s(0.0f);
    for (SDL_GameController* c : controllers_) {
        // SDL's vertical axis grows downwards, so it is negated to make up positive.
        const Vec2 v(static_cast<float>(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f,
                     -static_cast<float>(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f);
        if (glm::length(v) > glm::length(s)) s = v;
    }
    // A length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same direction. The cap at 1 handles
    // diagonals, whose raw length can exceed 1.
    const float len = glm::length(s);
    const bool stick = len > kStickDeadZone;
    if (stick) {
        // Rescaled past the dead zone, so that the stick starts from 0 and reaches 1.
        s = s / len * std::min((len - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
        in.setAxis("Horizontal", s.x);
        in.setAxis("Vertical", s.y);
    } else if (stickSteering_) {
        // The axes are zeroed once, on the frame the stick comes to rest; after that an idle stick
        // leaves them alone, so values set by other input survive.
        in.setAxis("Horizontal", 0);
        in.setAxis("Vertical", 0);
    }
    stickSteering_ = stick;
}

}  // namespace st
