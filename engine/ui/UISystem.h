// Routes the frame's key events and then its pointer events (frame step 4, at any time scale, so
// a paused game's panel still answers). Keys work buttons and the axes through KeyRouter
// (KeyBindings.h), the same for a keyboard and for an input script.
// Scripted events name their target by path: "tap" taps the object (a button clicks, any other
// object's behaviours get onTap), "click", "press" and "release" act on buttons.
// Device events carry a screen position (pixels, top left origin): the topmost raycast target
// under the pointer takes it (later siblings lie on top), and the nearest button, slider or
// joystick at or above that widget handles it; a press on a button clicks it when the pointer
// comes up over it again. A pointer that meets no widget goes to sceneTapHandler, which the
// client fills with a camera ray into the scene.
// Trace: "ui" {"event", "object"} for button events (see Button.h); "tap" {"object"} for a tap
// on a scene object.
#pragma once

#include "engine/core/InputState.h"
#include "engine/core/Link.h"
#include "engine/core/System.h"
#include "engine/ui/KeyBindings.h"

#include <functional>
#include <vector>

namespace st {

class Button;
class Canvas;
class GameObject;
class Joystick;
class Slider;
class World;

class UISystem : public System {
public:
    void pointerEvents(World& world) override;
    // Handles one event now (pointerEvents calls it for each event of the frame).
    void handle(World& world, const PointerEvent& e);

    // The window the device positions refer to.
    void setScreenSize(float width, float height) { screen_ = Vec2(width, height); }
    Vec2 screenSize() const { return screen_; }

    // A pointer down that no widget took: the client casts a ray from the camera and taps what
    // it hits (world.tap). Empty headless.
    std::function<void(World&, const Vec2& screen)> sceneTapHandler;

    struct Hit {
        GameObject* widget = nullptr;   // the topmost raycast target under the point
        GameObject* handler = nullptr;  // the object whose button, slider or joystick answers
    };
    Hit hitTest(World& world, const Vec2& screen) const;

    // Live canvases, in the order they were enabled.
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Holds of the scene being left are let go.
    void sceneUnloading(World& world) override;

private:
    struct Hold {
        int pointerId;
        ComponentLink<Button> button;
        ComponentLink<Slider> slider;
        ComponentLink<Joystick> joystick;
    };
    void scripted(World& world, const PointerEvent& e);
    void down(World& world, const PointerEvent& e);
    void move(const PointerEvent& e);
    void up(World& world, const PointerEvent& e);
    void steer(const Hold& h, const Vec2& screen) const;
    std::vector<Hold> holds_;
    std::vector<Canvas*> canvases_;
    KeyRouter keys_;
    Vec2 screen_{1280.0f, 720.0f};
};

}  // namespace st
