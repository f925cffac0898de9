// The windowed client's frame at 1280 × 720 under Mesa's llvmpipe (a private Xvfb is started when
// there is no display): a field of 2,000 boxes in four materials and 50 characters, lit by the
// sun with shadows. Reports the frame time (world frame, drawing, waiting for the GPU, present)
// and the draw calls and shapes per frame as counters.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/host/Host.h"
#include "engine/client/PrivateDisplay.h"
#include "engine/client/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

using namespace st;

// Times a whole windowed frame and, separately, its gathering step alone, on one shared setup.
// stage() builds that setup at the first call and keeps it for the process, so the frames stepped
// by one benchmark change the world the other one gathers. The window opens before the renderer is
// made, since the renderer needs its GL context. When no window opens, host and renderer stay null
// and the benchmarks skip with an error. Members are destroyed in reverse order, the renderer
// first and the private display last.
struct Stage {
    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<Window> window;
    std::unique_ptr<Host> host;
    std::unique_ptr<gl::Renderer> renderer;
};

// The single state is also the default and loops, so a character given this controller stays in
// motion however long the benchmark runs.
std::shared_ptr<const AnimatorController> loopingState(const char* name, float length) {
    Json j = {{"defaultState", name}, {"states", Json::array({Json{{"name", name}, {"length", length}, {"loop", true}}})}};
    return AnimatorController::fromJson(j, std::string("bench:") + name);
}

void buildField(World& world) {
    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles(Vec3(50, -30, 0));
    sun.addComponent<Light>().kind = LightKind::Directional;
    GameObject& cam = world.createObject("Camera");
    cam.transform().setPosition(Vec3(0, 38, -62));
    cam.transform().setEulerAngles(Vec3(32, 0, 0));
    cam.addComponent<Camera>().farClip = 400;
    // Centred at y = -0.5 with a height of 1, so its top lies at y = 0, where the boxes and
    // characters stand.
    GameObject& ground = world.createObject("Ground");
    ground.transform().setPosition(Vec3(0, -0.5f, 0));
    ground.transform().setLocalScale(Vec3(160, 1, 160));
    ground.addComponent<MeshRenderer>().setColor(Color{0.4f, 0.55f, 0.35f, 1});

    const Color materials[4] = {{0.8f, 0.3f, 0.2f, 1}, {0.3f, 0.5f, 0.85f, 1}, {0.85f, 0.8f, 0.3f, 1}, {0.6f, 0.6f, 0.62f, 1}};
    Random& rnd = world.random();
    // 50 columns by 40 rows, 2.25 apart: box 0 stands at x -55, z -30, box 51 at -52.75, -27.75
    // and the last at 55.25, 57.75. The widest box is 1.8 × 0.8 = 1.44 across, about 2.04 on the
    // diagonal, so neighbours stay apart at any yaw.
    for (int i = 0; i < 2000; ++i) {
        GameObject& box = world.createObject("Box");
        const float x = -55.0f + static_cast<float>(i % 50) * 2.25f, z = -30.0f + static_cast<float>(i / 50) * 2.25f;
        // Each box takes two draws from the world's generator, size and then yaw. Another draw or
        // a changed order gives a different field, whose timings no longer compare with earlier
        // ones.
        const float s = rnd.range(0.6f, 1.8f);
        box.transform().setPosition(Vec3(x, s * 0.5f, z));
        box.transform().setEulerAngles(Vec3(0, rnd.range(0.0f, 90.0f), 0));
        box.transform().setLocalScale(Vec3(s * 0.8f, s, s * 0.8f));
        box.addComponent<MeshRenderer>().setColor(materials[i % 4]);
    }
    const auto walk = loopingState("Walk", 1.0f), punch = loopingState("Punch", 0.8f);
    for (int i = 0; i < 50; ++i) {
        // Made outside the world and attached at the end of the loop body, so the rig and the
        // controller are set before the character joins it.
        auto c = GameObject::create(i < 40 ? "Soldier" : "Giant");
        c->transform().setPosition(Vec3(-24.0f + static_cast<float>(i % 10) * 5.0f, 0, -40.0f + static_cast<float>(i / 10) * 3.5f));
        // The product is taken before the remainder, which spreads the yaws over 180 to 239
        // degrees: character 4 gets 68 % 60 = 8, so 188.
        c->transform().setEulerAngles(Vec3(0, 180.0f + static_cast<float>(i * 17 % 60), 0));
        auto& r = c->addComponent<MeshRenderer>();
        r.rig = i < 40 ? "soldier" : "giant";
        r.setColor(i < 40 ? Color{0.3f, 0.38f, 0.22f, 1} : Color{0.25f, 0.3f, 0.7f, 1});
        c->addComponent<Animator>().useController(i < 40 ? walk : punch);
        world.attach(c);
    }
}

Stage& stage() {
    // The lambda runs once, so a window that failed to open is not tried again by the second
    // benchmark. A display that fails to start is only reported here; the window decides whether
    // the setup goes on.
    static Stage s = [] {
        Stage st;
        std::string error;
        if (!std::getenv("DISPLAY")) {
            st.display = PrivateDisplay::start(1280, 720, error);
            if (!st.display) std::cerr << "bench_render_scene: " << error << "\n";
        }
        WindowOptions wo;
        wo.vsync = false;
        wo.resizable = false;
        st.window = Window::open(wo, error);
        if (!st.window) {
            std::cerr << "bench_render_scene: " << error << "\n";
            return st;
        }
        HostOptions ho;
        ho.headless = false;
        st.host = std::make_unique<Host>(ho);
        buildField(st.host->world());
        st.renderer = std::make_unique<gl::Renderer>();
        return st;
    }();
    return s;
}

// Reads the renderer's stats once, after the loop, so these are figures of a frame and not sums
// over the run.
void reportCounters(benchmark::State& state, const gl::Renderer& r) {
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["shapes"] = r.stats().instances;
    state.counters["characters"] = r.stats().characters;
}

// One whole frame as the windowed loop runs it.
void BM_FieldFrame(benchmark::State& state) {
    Stage& s = stage();
    if (!s.renderer || !s.renderer->ok()) {
        state.SkipWithError("no window or renderer");
        return;
    }
    for (auto _ : state) {
        s.host->world().frame(1.0f / 60.0f);
        s.renderer->render(s.host->world(), 1280, 720);
        // GL calls may return before the drawing is done; without this wait, part of a frame's
        // cost would move into the swap or the next iteration.
        glFinish();
        s.window->swap();
    }
    reportCounters(state, *s.renderer);
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The part of a frame spent on the CPU gathering what to draw (culling, character poses).
void BM_FieldCollect(benchmark::State& state) {
    Stage& s = stage();
    if (!s.host) {
        state.SkipWithError("no window");
        return;
    }
    gl::FrameScene scene;
    gl::CollectOptions o;
    // The world is not stepped here, so each iteration gathers the same moment.
    for (auto _ : state) {
        gl::collectScene(s.host->world(), o, scene);
        benchmark::DoNotOptimize(scene.shapes[0].opaque.data());
    }
    state.counters["objects"] = scene.objects;
}
BENCHMARK(BM_FieldCollect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
