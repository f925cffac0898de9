// The windowed frame of a shipped level at 1280 × 720 under Mesa's llvmpipe (a private Xvfb is
// started when there is no display): Level10 played by the autoplay bot from a fixed seed at a
// fixed 1/60 s, drawn with shadows and, as the anchor, without; and the same frames without the
// bot. With --time-passes the renderer waits for the GL after each pass and the counters give
// each pass's milliseconds (those frames are slower by the waits). Also: the renderer's
// gathering of Level10 on the CPU alone, and the resident memory of the process. --frames N
// times N frames instead of 600 (quick comparisons); --content DIR plays another content folder
// (two builds compared on the same level); --shadow-taps 1 or 4 sets the shadow filter (by
// default the renderer takes 1 on software GL); --level NAME plays another level than Level10.
#include "apps/autoplay/AutoPlayer.h"
#include "engine/host/Host.h"
#include "engine/client/PrivateDisplay.h"
#include "engine/client/Window.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/Renderer.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

using namespace st;

bool timePasses = false;
int shadowTaps = 0;  // --shadow-taps 1|4: the shadow filter's taps (0: the renderer's choice for the GL)
std::filesystem::path contentDir;  // --content DIR: another content folder than the built-in one
std::string levelName = "Level10";  // --level NAME
constexpr int kWarmUp = 240;  // frames of the world alone: the bot settles and starts the fight

struct Display {
    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<Window> window;
};

Display& display() {
    static Display d = [] {
        Display out;
        std::string error;
        if (!std::getenv("DISPLAY")) {
            out.display = PrivateDisplay::start(1280, 720, error);
            if (!out.display) std::cerr << "bench_render_level: " << error << "\n";
        }
        WindowOptions wo;
        wo.vsync = false;
        wo.resizable = false;
        out.window = Window::open(wo, error);
        if (!out.window) std::cerr << "bench_render_level: " << error << "\n";
        return out;
    }();
    return d;
}

std::unique_ptr<Host> level(bool bot) {
    HostOptions o;
    o.headless = false;
    o.seed = 1;
    if (!contentDir.empty()) o.contentDir = contentDir;
    o.registerTypes = [](TypeRegistry& types) { game::registerGameTypes(types); };
    auto host = std::make_unique<Host>(o);
    if (!host->loadProject()) return nullptr;
    if (bot) host->world().addSystem(std::make_unique<autoplay::AutoPlayer>());
    if (!host->scenes().loadScene(levelName)) return nullptr;
    for (int i = 0; i < kWarmUp; ++i) host->world().frame(1.0f / 60.0f);
    return host;
}

// Resident set of the process now and at its peak, in MB.
void memoryCounters(benchmark::State& state) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) state.counters["rss_mb"] = std::atof(line.c_str() + 6) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) state.counters["peak_rss_mb"] = std::atof(line.c_str() + 6) / 1024.0;
    }
}

// CPU time of every thread of the process (the GL's rasteriser threads too), in ms: the work a
// frame takes, less swayed than the wall time by what else the machine runs.
double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// range(0): 1 with shadows; range(1): 1 with the bot playing.
void BM_LevelWindowFrame(benchmark::State& state) {
    Display& d = display();
    auto host = level(state.range(1) != 0);
    if (!d.window || !host) {
        state.SkipWithError("no window, or the level did not load");
        return;
    }
    gl::RendererOptions ro;
    ro.shadows = state.range(0) != 0;
    ro.timePasses = timePasses;
    ro.shadowTaps = shadowTaps;
    gl::Renderer renderer(ro);
    if (!renderer.ok()) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    World& world = host->world();
    const double cpuBefore = processCpuMs();
    gl::PassTimes sum;
    double instances = 0, shadowInstances = 0, triangles = 0, shadowArea = 0, shadowKept = 0;
    const int w = 1280, h = 720;
    // Where a frame's wall time goes on the thread that runs it, in the client's order: the
    // world's step; the gathering and the shadow map sent off (prepare, sendShadows); the wait for
    // the GL to finish the frame before and the map, and the swap, which the step and the
    // gathering overlap; the rest of the passes sent off (draw).
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    double worldMs = 0, prepareMs = 0, finishMs = 0, swapMs = 0, drawMs = 0;
    bool pending = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.frame(1.0f / 60.0f);
        const auto t1 = Clock::now();
        renderer.prepare(world, w, h);
        if (!timePasses) renderer.sendShadows();  // timed passes follow one another in draw
        const auto t2 = Clock::now();
        if (pending) glFinish();
        const auto t3 = Clock::now();
        if (pending) d.window->swap();
        const auto t4 = Clock::now();
        renderer.draw(world, w, h);
        const auto t5 = Clock::now();
        pending = true;
        instances += renderer.stats().instances, shadowInstances += renderer.stats().shadowInstances;
        triangles += static_cast<double>(renderer.stats().triangles);
        shadowArea += renderer.stats().shadowArea;
        shadowKept += renderer.stats().shadowKept ? 1 : 0;
        worldMs += ms(t0, t1), prepareMs += ms(t1, t2), finishMs += ms(t2, t3), swapMs += ms(t3, t4), drawMs += ms(t4, t5);
        const gl::PassTimes& p = renderer.stats().passes;
        sum.gather += p.gather, sum.upload += p.upload, sum.shadow += p.shadow, sum.clear += p.clear;
        sum.opaque += p.opaque, sum.sky += p.sky, sum.transparent += p.transparent, sum.interface += p.interface;
    }
    glFinish();
    d.window->swap();
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["shadow_taps"] = renderer.shadowTaps();
    const double frames = static_cast<double>(state.iterations());
    state.counters["all_threads_cpu_ms"] = (processCpuMs() - cpuBefore) / frames;
    state.counters["world_ms"] = worldMs / frames;
    state.counters["prepare_ms"] = prepareMs / frames;
    state.counters["finish_ms"] = finishMs / frames;
    state.counters["swap_ms"] = swapMs / frames;
    state.counters["draw_call_ms"] = drawMs / frames;
    state.counters["instances"] = instances / frames;
    state.counters["shadow_instances"] = shadowInstances / frames;
    state.counters["triangles"] = triangles / frames;
    state.counters["shadow_area"] = shadowArea / frames;
    state.counters["shadow_kept"] = shadowKept / frames;  // share of frames that kept the map of the frame before
    if (timePasses) {
        const double n = static_cast<double>(state.iterations());
        state.counters["gather_ms"] = sum.gather / n;
        state.counters["upload_ms"] = sum.upload / n;
        state.counters["shadow_ms"] = sum.shadow / n;
        state.counters["clear_ms"] = sum.clear / n;
        state.counters["opaque_ms"] = sum.opaque / n;
        state.counters["sky_ms"] = sum.sky / n;
        state.counters["transparent_ms"] = sum.transparent / n;
        state.counters["ui_ms"] = sum.interface / n;
        state.counters["shadow_share"] = sum.shadow / sum.total();
    }
    memoryCounters(state);
}
// The same frames after the warm-up for each (600, or --frames N); shadows off and the frame
// without the bot are the anchors beside the goal (shadows on, with the bot).
void registerWindowFrames(int frames) {
    benchmark::RegisterBenchmark("BM_LevelWindowFrame", BM_LevelWindowFrame)
        ->ArgNames({"shadows", "bot"})
        ->Args({1, 1})
        ->Args({0, 1})
        ->Args({1, 0})
        ->Iterations(frames)
        ->Unit(benchmark::kMillisecond);
}

// What the renderer gathers on the CPU each frame (culling, character poses, lights), in Level10.
void BM_LevelGather(benchmark::State& state) {
    auto host = level(true);
    if (!host) {
        state.SkipWithError("the level did not load");
        return;
    }
    gl::FrameScene scene;
    gl::CollectOptions o;
    o.aspect = 1280.0f / 720.0f;
    for (auto _ : state) {
        gl::collectScene(host->world(), o, scene);
        benchmark::DoNotOptimize(scene.shapes[0].opaque.data());
    }
    state.counters["objects"] = scene.objects;
}
BENCHMARK(BM_LevelGather)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Our own flag first: Google Benchmark refuses the ones it does not know.
    int kept = 1, frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--time-passes") == 0)
            timePasses = true;
        else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc)
            contentDir = argv[++i];
        else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc)
            levelName = argv[++i];
        else if (std::strcmp(argv[i], "--shadow-taps") == 0 && i + 1 < argc)
            shadowTaps = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    registerWindowFrames(frames);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
