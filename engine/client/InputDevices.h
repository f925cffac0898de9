// The desktop's and the phone's input devices as the game sees them: the mouse as one touch,
// SDL touch fingers (several at once: the joystick and a button held together), the keyboard
// (held keys by name, which the UI works into the joystick's axes and the on-screen buttons as
// it does an input script's keys) and game controllers (left stick as the joystick, face
// buttons as action keys).
// The advertising overlay takes the pointer first: its close button, and taps on banners.
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace st {

class Window;
class World;

class InputDevices {
public:
    explicit InputDevices(World& world);
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // One SDL event (pointer positions are taken through the window into drawable pixels).
    void handle(const SDL_Event& e, const Window& window);
    // Before each frame: keyboard and controller axes.
    void beginFrame();
    // The screen the pointer and the layout refer to.
    void setScreenSize(float width, float height) { screen_ = Vec2(width, height); }
    // Pixels per density-independent point (where the banners lie).
    void setDensity(float density) { density_ = density; }

    // Pointer events straight from screen positions (what mouse and touch events become).
    void pointerDown(int pointerId, const Vec2& screen);
    void pointerMove(int pointerId, const Vec2& screen);
    void pointerUp(int pointerId, const Vec2& screen);
    // A key by its name ("j", "space", "escape"): its held state, which the UI works into the
    // on-screen buttons and the axes (KeyBindings.h).
    void key(const std::string& name, bool down);

    // Called for every key the game sees go down or up (the session recorder listens).
    std::function<void(const std::string& key, bool down)> onKey;

private:
    void controllerAdded(int deviceIndex);
    void controllerRemoved(int instanceId);
    bool overlayTakes(const Vec2& screen);

    World& world_;
    Vec2 screen_{1280.0f, 720.0f};
    float density_ = 1.0f;
    std::set<int> capturedPointers_;                     // downs the overlay took
    std::map<long long, int> fingers_;                   // SDL finger id → pointer id
    std::vector<_SDL_GameController*> controllers_;
    bool stickSteering_ = false;
};

}  // namespace st
