// The windowed game's resident memory, the way the game runs: Level10 at 1280 × 720 under Mesa's
// llvmpipe (a private Xvfb is started when there is no display), the sounds installed, the
// autoplay bot playing from a fixed seed at a fixed 1/60 s, the window client drawing every
// frame. One run a process, since the peak is the process's: the counters give the peak resident
// set, the resident set at moments of the run (the renderer built, the first frame drawn, the
// last frame: the steady state) and, for those, what holds it: private memory (the C heap, the
// GL's buffers, textures and compiled code), the shader compiler's library pages, the GL
// driver's other libraries, other files and shared memory. warm_up_peak_mb is the most the
// process held up to the renderer's being built (its warm-up builds the GL's machine code),
// peak_mb the most over the whole run. --frames N plays N frames instead of 1,800 (30 s of
// game). --cold turns the GL's on-disk cache of built code off (Mesa's
// MESA_SHADER_CACHE_DISABLE), as on a machine's first run, when every state's code is built
// rather than loaded.
#include "apps/autoplay/AutoPlayer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/client/Client.h"
#include "engine/client/PrivateDisplay.h"
#include "engine/client/ResidentMemory.h"
#include "engine/host/Host.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace st;

int frames = 1800;

double mb(size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

void counters(benchmark::State& state, const std::string& prefix, const ResidentBreakdown& b) {
    state.counters[prefix + "_mb"] = mb(b.resident);
    state.counters[prefix + "_private_mb"] = mb(b.anonymous);
    state.counters[prefix + "_compiler_mb"] = mb(b.compiler);
    state.counters[prefix + "_driver_mb"] = mb(b.driver);
    state.counters[prefix + "_files_mb"] = mb(b.files);
    state.counters[prefix + "_shared_mb"] = mb(b.shared);
    state.counters[prefix + "_heap_in_use_mb"] = mb(b.heapInUse);
}

void BM_LevelWindowMemory(benchmark::State& state) {
    std::unique_ptr<PrivateDisplay> display;
    std::string error;
    if (!std::getenv("DISPLAY")) {
        display = PrivateDisplay::start(1280, 720, error);
        if (!display) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    for (auto _ : state) {
        HostOptions o;
        o.headless = false;
        o.seed = 1;
        o.registerTypes = [](TypeRegistry& types) { game::registerGameTypes(types); };
        Host host(o);
        installSounds(host.world(), host.options().contentDir / "sounds");
        if (!host.loadProject()) {
            state.SkipWithError("the project did not load");
            return;
        }
        host.world().addSystem(std::make_unique<autoplay::AutoPlayer>());
        if (!host.scenes().loadScene("Level10")) {
            state.SkipWithError("Level10 did not load");
            return;
        }
        ClientOptions co;
        co.audio = false;
        co.frames = frames;
        co.fixedFrameTime = 1.0 / 60.0;
        co.suspendable = false;
        co.window.vsync = false;
        co.window.resizable = false;
        co.measure = true;  // the breakdown at moments of the run
        Client client(host.world(), co);
        if (!client.start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        client.run();
        const ClientStats& s = client.stats();
        state.counters["peak_mb"] = mb(s.peakResident);
        for (const auto& [moment, b] : s.memory) {
            if (moment == "renderer built") {
                counters(state, "renderer_built", b);
                state.counters["warm_up_peak_mb"] = mb(b.peak);
            }
            if (moment == "first frame drawn") counters(state, "first_frame", b);
            if (moment == "last frame") counters(state, "steady", b);
        }
        state.counters["frames"] = static_cast<double>(s.frames);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--cold") == 0)
            ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);  // read when the GL starts, after this
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::RegisterBenchmark("BM_LevelWindowMemory", BM_LevelWindowMemory)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
