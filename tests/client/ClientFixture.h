// A windowed client on the client test scene (tests/client/data), stepped at a fixed 1/60 s,
// with helpers to read pixels and to feed SDL input events the way the window would.
#pragma once

#include "ClientTestTypes.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/host/Host.h"
#include "engine/client/Client.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace st::test {

inline std::filesystem::path clientDataDir() { return std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "tests/client/data"; }

struct Rgb {
    int r, g, b;
};

// The constructor does the whole start-up: host, scene, then client. A failure is reported to
// gtest without throwing, so a test checks started before it steps frames; if the scene does not
// load, client stays null.
class ClientFixture {
public:
    explicit ClientFixture(std::function<void(ClientOptions&)> tweak = {}, const std::string& scene = "ClientTest") {
        HostOptions ho;
        ho.headless = false;
        ho.contentDir = clientDataDir();
        ho.registerTypes = registerClientTestTypes;
        host = std::make_unique<Host>(ho);
        installSounds(world(), clientDataDir() / "sounds");
        // Set before the scene loads, so that events traced during loading are kept too. The
        // listener captures this, so the fixture must stay where it was constructed.
        world().trace().setListener([this](const Json& e) { trace.push_back(e); });
        if (!host->loadProject() || !host->scenes().loadScene(scene)) {
            ADD_FAILURE() << "the client test scene did not load";
            return;
        }
        ClientOptions co;
        co.audio = false;
        co.fixedFrameTime = 1.0 / 60.0;
        co.suspendable = false;
        co.window.vsync = false;
        co.window.resizable = false;
        co.traceListener = [this](const Json& e) { trace.push_back(e); };
        // Runs after the defaults above and before the client is built, so a test can override
        // each of them, such as audio or fixedFrameTime.
        if (tweak) tweak(co);
        client = std::make_unique<Client>(world(), co);
        std::string error;
        started = client->start(error);
        if (!started) ADD_FAILURE() << error;
    }


    World& world() { return host->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) client->step();
    }
    // The last frame's pixels and one of them (top-left origin).
    void grab() {
        // at() reads the copy made here, so call grab again after stepping frames.
        width = client->window().pixelWidth();
        height = client->window().pixelHeight();
        pixels = client->renderer().readPixels(width, height);
    }
    Rgb at(int x, int y) const {
        // Four bytes per pixel, row by row: with width 100, pixel (3, 2) starts at (2 * 100 + 3) *
        // 4 = 812. x and y must lie inside the grabbed size.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Events of a type in the trace, with a field equal to a value.
    int count(const std::string& type, const std::string& key = "", const std::string& value = "") const {
        int n = 0;
        // An empty key counts by type alone. Otherwise contains is tested before the lookup, since
        // an event may lack the field.
        for (const Json& e : trace)
            if (e["type"] == type && (key.empty() || (e.contains(key) && e[key] == value))) ++n;
        return n;
    }

    // SDL input, queued as the window system would queue it; the next frame reads it.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(client->window().sdl());
            e.motion.x = x;
            e.motion.y = y;
            // Marks the left button as held during the motion, as in a drag.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(client->window().sdl());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL touch positions are fractions of the window: x = 640 in a window 1280 pixels wide
        // becomes 0.5.
        e.tfinger.x = x / static_cast<float>(client->window().pixelWidth());
        e.tfinger.y = y / static_cast<float>(client->window().pixelHeight());
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Only the keycode is set; the scancode stays 0 from the initialisation above.
        e.key.keysym.sym = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.windowID = SDL_GetWindowID(client->window().sdl());
        SDL_PushEvent(&e);
    }

    // Declared before client so that it is destroyed after it, because the client works on the
    // host's world.
    std::unique_ptr<Host> host;
    std::unique_ptr<Client> client;
    bool started = false;
    // Fed by both listeners and not cleared between frames, so count() covers everything since
    // construction.
    std::vector<Json> trace;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace st::test
