// The game's SDL window with its OpenGL 3.3 core context: size, fullscreen switching, vsync,
// and the suspend flag a phone app has in the background (set while the window is minimised or,
// once it has had the focus, while it has lost it). The frame loop and the audio device wait on
// that flag; the game's time scale and audio pause are not touched by it.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace st {

struct WindowOptions {
    std::string title = "Stomptown";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
};

class Window {
public:
    // Opens the window and its context (SDL's video and game-controller parts are started
    // here); null with a one-line reason when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // The drawable size in pixels (what the renderer draws and pointer positions refer to).
    int pixelWidth() const;
    int pixelHeight() const;
    // Pixels per density-independent point: drawable pixels per window coordinate (1 on a desktop
    // monitor, 2 on a display SDL scales by two).
    float density() const;
    // Window coordinates (mouse events) to drawable pixels.
    Vec2 toPixels(float x, float y) const;

    void swap();
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool vsync() const { return vsync_; }

    // Window events: minimise, restore, focus; returns true when the suspend flag changed.
    bool handle(const SDL_Event& e);
    bool suspended() const { return suspendable_ && (minimised_ || (focusSeen_ && !focused_)); }
    // Screenshot and test runs never suspend: a window without a window manager may never get
    // the focus.
    void setSuspendable(bool on) { suspendable_ = on; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool minimised_ = false;
    bool focused_ = false;
    bool focusSeen_ = false;
    bool suspendable_ = true;
};

}  // namespace st
