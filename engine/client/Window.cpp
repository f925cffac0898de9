#include "engine/client/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>

namespace st {
void keepDriverLoaded();
}
#endif

namespace st {

namespace {

// What the environment names as the display, for the line that says why there is no window.
std::string displayNamed() {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) return "DISPLAY is not set";
    std::string named;
    if (x && *x) named = std::string("DISPLAY=") + x;
    if (wayland && *wayland) named += std::string(named.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + wayland;
    return named + " reaches no display server";
}

// SDL_VIDEODRIVER names the driver (it may list several, separated by commas).
bool asked(const std::string& driver) {
    const char* env = SDL_getenv("SDL_VIDEODRIVER");
    if (!env) return false;
    const std::string list = std::string(",") + env + ",";
    return list.find("," + driver + ",") != std::string::npos;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    // Touch and mouse stay apart: a finger is not also a mouse, nor the mouse a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // An X display named and no Wayland one: only X11 is tried, so that a display that does
    // not answer is said in one line (the Wayland probe would print its own complaint first).
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* x = SDL_getenv("DISPLAY");
    if (!SDL_getenv("SDL_VIDEODRIVER") && (!wayland || !*wayland) && x && *x) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = "no display to open a window on (" + displayNamed() + "; " + SDL_GetError() + ")";
        return nullptr;
    }
    // Where no display answers, SDL falls back to drivers that draw nowhere: a window there would
    // run a game nobody sees. They are used only when SDL_VIDEODRIVER asks for them.
    if (const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        (driver == "offscreen" || driver == "dummy") && !asked(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display to open a window on (" + displayNamed() + ")";
        return nullptr;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: no controllers is fine
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // figures hidden behind the hero are drawn through it
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = o.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
#if defined(__SANITIZE_ADDRESS__)
    keepDriverLoaded();
#endif
    // Adaptive vsync where there is one, plain vsync otherwise.
    w->vsync_ = o.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

Vec2 Window::toPixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(pixelHeight()) / static_cast<float>(wh) : 1.0f;
    return Vec2(x * sx, y * sy);
}

float Window::density() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? std::max(static_cast<float>(pixelWidth()) / static_cast<float>(ww), 1.0f) : 1.0f;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

bool Window::handle(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return false;
    const bool before = suspended();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusSeen_ = focused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        default: break;
    }
    return before != suspended();
}

}  // namespace st

#if defined(__SANITIZE_ADDRESS__)
namespace {
// The OpenGL driver is unloaded when the display closes, and the leak check at exit could then
// not tell whose blocks it finds; keeping the driver's libraries loaded lets it name them.
int keepLoaded(struct dl_phdr_info* info, size_t, void*) {
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    for (const char* part : {"dri", "gallium", "LLVM", "GLX_mesa", "glapi", "libGL", "libEGL", "udev", "libdrm"})
        if (name.find(part) != std::string::npos) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
}  // namespace

void st::keepDriverLoaded() { dl_iterate_phdr(keepLoaded, nullptr); }

// Leak checks of sanitizer builds look at our code, not at what the system's OpenGL, X and SDL
// libraries keep until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libX11\nleak:libxcb\n"
           "leak:libSDL2\nleak:libdbus\nleak:libEGL_mesa\nleak:libglapi\nleak:libGLdispatch\nleak:libudev\n"
           "leak:libdrm\n";
}
#endif
