// The windowed game: opens the window, the renderer and the audio device for a world, then runs
// the frame loop on real frame time (the world clamps long frames) with vsync: input devices,
// the world's frame, the render, the swap. While the window is in the background (minimised or
// unfocused) the loop and the audio device are held; the game's own time scale and audio pause
// are left as they are. F3 shows the debug overlay, F11 switches fullscreen, F12 saves a
// screenshot into the data directory.
#pragma once

#include "engine/core/Trace.h"
#include "engine/client/InputDevices.h"
#include "engine/client/InputRecorder.h"
#include "engine/client/Window.h"
#include "engine/client/ResidentMemory.h"
#include "engine/render/gl/Renderer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace st {

class MixerBackend;
class World;

struct ClientOptions {
    WindowOptions window;
    gl::RendererOptions renderer;
    bool audio = true;
    std::optional<int64_t> frames;    // stop after this many frames
    std::optional<double> seconds;    // or after this much real time
    double fixedFrameTime = 0.0;      // > 0: every frame advances the world this much (screenshots)
    bool suspendable = true;          // false: never hold the loop for focus or minimising
    std::string screenshotPath;       // written after the last frame
    bool drawLastFrameOnly = false;   // screenshots: the frames before are run but not drawn
    std::string recordPath;           // the session's input, as an input script
    std::string recordHeader;
    std::filesystem::path dataDir;    // F12 screenshots go into its screenshots/ folder
    bool measure = false;             // time each frame's parts (waits for the GPU)
    // Also receives every trace event (the client listens to the trace for the recorder).
    std::function<void(const Json&)> traceListener;
};

struct ClientStats {
    int64_t frames = 0;
    double seconds = 0.0;   // real time in the loop, suspended time left out
    double gameMs = 0.0;    // summed: world frames
    double renderMs = 0.0;  // summed: drawing (and, when measuring, waiting for the GPU)
    gl::RenderStats last;
    int64_t drawnFrames = 0;  // frames the renderer drew
    int64_t drawCalls = 0;    // summed over the drawn frames
    int maxDrawCalls = 0;     // the most in one frame
    size_t peakResident = 0;  // bytes, the process's resident set at its largest so far
    // With `measure`: where the resident set lies at moments of the run (start, first frames, end).
    std::vector<std::pair<std::string, ResidentBreakdown>> memory;
    double meanDrawCalls() const { return drawnFrames ? static_cast<double>(drawCalls) / static_cast<double>(drawnFrames) : 0.0; }
};

class Client {
public:
    Client(World& world, ClientOptions options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Window, renderer, audio device (or silence, with one log line), scene taps, recorder.
    bool start(std::string& error);
    // Runs until the window closes or the frame or time budget is spent, then the world's
    // application-quit call-backs. False when the screenshot could not be written.
    bool run();
    // One pass of the loop; false once the client should stop.
    bool step();
    // Handles one SDL event as the loop would.
    void handle(const union SDL_Event& e);
    // Saves what was drawn last.
    bool screenshot(const std::string& path);

    World& world() { return world_; }
    Window& window() { return *window_; }
    gl::Renderer& renderer() { return *renderer_; }
    InputDevices& input() { return *input_; }
    MixerBackend* audioDevice() { return mixer_; }
    const ClientStats& stats() const { return stats_; }
    bool suspended() const;
    bool quitRequested() const { return quit_; }

private:
    void setSuspended(bool suspended);
    void renderFrame();
    void saveNumberedScreenshot();
    // Whether the run ends after `frames` frames.
    bool budgetSpent(int64_t frames) const;

    World& world_;
    ClientOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<gl::Renderer> renderer_;
    std::unique_ptr<InputDevices> input_;
    InputRecorder recorder_;
    MixerBackend* mixer_ = nullptr;  // owned by the audio system
    ClientStats stats_;
    uint64_t lastTick_ = 0;
    bool quit_ = false;
    bool wasSuspended_ = false;
    bool swapPending_ = false;  // a frame drawn and sent off, not yet on screen
    bool screenshotFailed_ = false;
    size_t residentAfterRelease_ = 0;  // the resident set after the compiler's pages last went
    // Hands back the compiler's pages always, or when the resident set `now` has grown enough
    // since they last went.
    void releaseMemory(bool always, size_t now = 0);
    void noteMemory(const char* moment);
};

}  // namespace st
