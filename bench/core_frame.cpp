// Frame cost of the engine core: many idle behaviours, and counting the active objects of a tag.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

using namespace st;

// A behaviour that overrides nothing: the frame should cost next to nothing per instance.
class Idle : public Behaviour {
    ST_COMPONENT(Idle)
public:
    static void describe(Fields<Idle>&) {}
};

// A behaviour with an update that does a little work, for comparison.
class Busy : public Behaviour {
    ST_COMPONENT(Busy)
public:
    float acc = 0;
    static void describe(Fields<Busy>&) {}
    void update() override { acc += deltaTime(); }
};

template <class B>
void BM_FrameWithBehaviours(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.createObject("o").addComponent<B>();
    for (int i = 0; i < 3; ++i) world.frame(1.0f / 60.0f);
    for (auto _ : state) world.frame(1.0f / 60.0f);
    state.counters["behaviours"] = n;
}
BENCHMARK_TEMPLATE(BM_FrameWithBehaviours, Idle)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FrameWithBehaviours, Busy)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 100 tagged objects among N untagged: the count must not grow with N.
void BM_CountActiveTagged(benchmark::State& state) {
    World world;
    const int untagged = static_cast<int>(state.range(0));
    for (int i = 0; i < untagged; ++i) world.createObject("plain");
    for (int i = 0; i < 100; ++i) {
        auto& o = world.createObject("marker");
        o.setTag("Surrender");
        if (i % 4 == 0) o.setActive(false);
    }
    size_t total = 0;
    for (auto _ : state) {
        total += world.countActiveWithTag("Surrender");
        benchmark::DoNotOptimize(total);
    }
    if (total % 75 != 0) state.SkipWithError("wrong count");
}
BENCHMARK(BM_CountActiveTagged)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
