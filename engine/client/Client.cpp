#include "engine/client/Client.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/MixerBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/World.h"
#include "engine/client/ResidentMemory.h"
#include "engine/client/SceneTaps.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/ui/UISystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <ctime>
#include <iostream>

namespace st {

namespace {
constexpr int64_t kFollowFrames = 20;  // frames gathered, not drawn, before a screenshot
// The GL builds its shaders for the states they are drawn in during the first frames; after
// those, the compiler's pages go, and again after any frame that brought them back (a new
// state's shader touches 20-25 MB of the compiler; one loaded from the GL's cache, 5 MB).
constexpr int64_t kCompileFrames = 3;
constexpr size_t kResidentRegrowth = 8u << 20;
}  // namespace

void Client::noteMemory(const char* moment) {
    if (options_.measure) stats_.memory.push_back({moment, residentBreakdown()});
}

void Client::releaseMemory(bool always, size_t now) {
    if (!always && now < residentAfterRelease_ + kResidentRegrowth) return;
    releaseCompilerPages();
    residentAfterRelease_ = residentSize().now;
}

Client::Client(World& world, ClientOptions options) : world_(world), options_(std::move(options)) {}

Client::~Client() {
    recorder_.close();
    world_.trace().setListener(options_.traceListener);
    // The device goes before the window's SDL parts; the audio system keeps running silent.
    if (mixer_)
        if (auto* audio = world_.system<AudioSystem>()) audio->setBackend(nullptr);
    renderer_.reset();
    input_.reset();
    window_.reset();
}

bool Client::start(std::string& error) {
    noteMemory("before the window");
    window_ = Window::open(options_.window, error);
    if (!window_) return false;
    window_->setSuspendable(options_.suspendable);
    noteMemory("window open");
    releaseMemory(true);  // what starting the GL's compiler touched
    gl::RendererOptions rendererOptions = options_.renderer;
    rendererOptions.afterWarmUpPass = [] { releaseCompilerPages(); };
    renderer_ = std::make_unique<gl::Renderer>(rendererOptions);
    if (!renderer_->ok()) {
        error = "the renderer could not start: " + renderer_->error();
        return false;
    }
    noteMemory("renderer built");
    releaseMemory(true);
    noteMemory("renderer built, compiler pages handed back");
    if (!renderer_->hasFont()) world_.log().debugLog("render: cannot read the font " + options_.renderer.fontPath + "; text is not drawn");
    input_ = std::make_unique<InputDevices>(world_);
    installSceneTaps(world_);

    if (options_.audio) {
        if (auto* audio = world_.system<AudioSystem>()) {
            std::string why;
            if (auto device = MixerBackend::open(world_.system<SoundLibrary>(), why)) {
                mixer_ = device.get();
                audio->setBackend(std::move(device));
            } else {
                world_.log().debugLog("audio: no audio device (" + why + "); the game runs silently");
            }
        }
    }

    if (!options_.recordPath.empty()) {
        if (!recorder_.open(options_.recordPath, options_.recordHeader, error)) return false;
        input_->onKey = [this](const std::string& key, bool down) { recorder_.key(key, down, world_.clock().unscaledTime); };
    }
    world_.trace().setListener([this](const Json& e) {
        if (recorder_.isOpen()) recorder_.traceEvent(e, world_.clock().unscaledTime);
        if (options_.traceListener) options_.traceListener(e);
    });
    lastTick_ = SDL_GetPerformanceCounter();
    return true;
}

bool Client::suspended() const { return window_ && window_->suspended(); }

void Client::setSuspended(bool s) {
    if (s == wasSuspended_) return;
    wasSuspended_ = s;
    if (mixer_) mixer_->setSuspended(s);
}

void Client::handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        quit_ = true;
        return;
    }
    window_->handle(e);
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        switch (e.key.keysym.sym) {
            case SDLK_F3: renderer_->debugOverlay = !renderer_->debugOverlay; return;
            case SDLK_F11: window_->toggleFullscreen(); return;
            case SDLK_F12: saveNumberedScreenshot(); return;
            default: break;
        }
    }
    input_->handle(e, *window_);
}

bool Client::budgetSpent(int64_t frames) const {
    if (options_.frames && frames >= *options_.frames) return true;
    return options_.seconds && stats_.seconds >= *options_.seconds;
}

bool Client::step() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_) return false;
    if (suspended()) {
        // In the background: nothing runs, nothing sounds, and the time away is not a frame.
        setSuspended(true);
        if (SDL_WaitEventTimeout(&e, 100)) handle(e);
        lastTick_ = SDL_GetPerformanceCounter();
        return !quit_;
    }
    setSuspended(false);

    const uint64_t now = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double real = static_cast<double>(now - lastTick_) / freq;
    lastTick_ = now;
    if (stats_.frames > 0) {
        stats_.seconds += real;
        renderer_->frameGraph().push(static_cast<float>(real * 1000.0));
    }
    const double dt = options_.fixedFrameTime > 0.0 ? options_.fixedFrameTime : real;

    const int w = window_->pixelWidth(), h = window_->pixelHeight();
    if (auto* ui = world_.system<UISystem>()) ui->setScreenSize(static_cast<float>(w), static_cast<float>(h));
    input_->setScreenSize(static_cast<float>(w), static_cast<float>(h));
    input_->setDensity(window_->density());
    renderer_->density = window_->density();
    input_->beginFrame();
    const uint64_t t0 = SDL_GetPerformanceCounter();
    world_.frame(static_cast<float>(dt));
    if (world_.exitRequested()) quit_ = true;  // a Quit control: this frame is the last
    recorder_.endFrame(world_);
    const uint64_t t1 = SDL_GetPerformanceCounter();
    // This frame is the last when the budget is spent with it or the game asked to exit. What is
    // drawn depends on the world alone, so a screenshot need not draw the frames before it.
    const bool last = budgetSpent(stats_.frames + 1) || quit_;
    const bool draw = !options_.drawLastFrameOnly || last;
    if (draw) {
        renderer_->prepare(world_, w, h);
        renderer_->sendShadows();
    }
    // A screenshot's figures are followed for a moment before it, so they stride as in play.
    else if (budgetSpent(stats_.frames + 1 + kFollowFrames)) renderer_->observe(world_, w, h);
    // The frame before goes on screen only now: the GL drew it while this frame's step and
    // gathering ran on the CPU, and then this frame's shadow map.
    const uint64_t swapStart = SDL_GetPerformanceCounter();
    if (swapPending_) window_->swap();
    swapPending_ = false;
    const uint64_t swapEnd = SDL_GetPerformanceCounter();
    if (draw) renderer_->draw(world_, w, h);
    if (options_.measure) glFinish();
    const uint64_t t2 = SDL_GetPerformanceCounter();
    stats_.gameMs += static_cast<double>(t1 - t0) / freq * 1000.0;
    stats_.renderMs += static_cast<double>((t2 - t1) - (swapEnd - swapStart)) / freq * 1000.0;
    stats_.last = renderer_->stats();
    if (draw) {
        ++stats_.drawnFrames;
        stats_.drawCalls += stats_.last.drawCalls;
        stats_.maxDrawCalls = std::max(stats_.maxDrawCalls, stats_.last.drawCalls);
    }
    ++stats_.frames;
    const ResidentSize resident = residentSize();
    if (draw && stats_.drawnFrames == 1) noteMemory("first frame drawn");
    if (draw && stats_.drawnFrames <= kCompileFrames) {
        releaseMemory(true);
        if (stats_.drawnFrames == kCompileFrames) noteMemory("first frames drawn, compiler pages handed back");
    } else {
        releaseMemory(false, resident.now);
    }
    stats_.peakResident = resident.peak;

    if (last) {
        noteMemory("last frame");
        if (!options_.screenshotPath.empty() && !screenshot(options_.screenshotPath)) {
            screenshotFailed_ = true;
            return false;
        }
        window_->swap();
        return false;
    }
    swapPending_ = true;
    return true;
}

bool Client::run() {
    while (step()) {
    }
    world_.quit();
    return !screenshotFailed_;
}

bool Client::screenshot(const std::string& path) {
    const int w = window_->pixelWidth(), h = window_->pixelHeight();
    return gl::writePng(path, w, h, renderer_->readPixels(w, h));
}

void Client::saveNumberedScreenshot() {
    // The picture of the frame on screen: draw it again into the back buffer and read that.
    std::error_code ec;
    const std::filesystem::path dir = (options_.dataDir.empty() ? std::filesystem::path(".") : options_.dataDir) / "screenshots";
    std::filesystem::create_directories(dir, ec);
    const std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    std::filesystem::path path = dir / (std::string("stomptown-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = dir / (std::string("stomptown-") + stamp + "-" + std::to_string(n) + ".png");
    const int w = window_->pixelWidth(), h = window_->pixelHeight();
    renderer_->render(world_, w, h);
    if (gl::writePng(path.string(), w, h, renderer_->readPixels(w, h)))
        std::cerr << "stomptown: screenshot saved to " << path.string() << "\n";
    else
        std::cerr << "stomptown: cannot write the screenshot to " << path.string() << "\n";
}

}  // namespace st
