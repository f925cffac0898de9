// A headless frame of a shipped level, the way `stomptown --headless` runs it: with the autoplay
// bot working the controls, and without the bot (the anchor). With the bot the game itself does
// more (the giant runs and fights), so the bot's own time is also measured inside the frame
// ("bot_ms"), and "game_ms" is the rest: the same frame without the bot's part. "soldiers" 4 is
// the level with every enemy copied three more times beside itself (the cost per enemy).
#include "apps/autoplay/AutoPlayer.h"
#include "engine/host/Host.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/EnemyScript.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace st::bench {
namespace {

constexpr int kWarmUp = 240;  // the bot settles on the level and starts running at the enemies

// The bot, with a stopwatch around its part of the frame.
class TimedBot : public System {
public:
    void readInput(World& world) override {
        const auto start = std::chrono::steady_clock::now();
        bot_.readInput(world);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double seconds = 0.0;

private:
    autoplay::AutoPlayer bot_;
};

std::unique_ptr<Host> levelHost(const std::string& scene, bool bot, int copies, TimedBot** timer) {
    HostOptions o;
    o.headless = true;
    o.seed = 1;
    o.registerTypes = [](TypeRegistry& types) { game::registerGameTypes(types); };
    auto host = std::make_unique<Host>(o);
    if (!host->loadProject()) return nullptr;
    if (bot) *timer = &host->world().addSystem(std::make_unique<TimedBot>());
    if (!host->scenes().loadScene(scene)) return nullptr;
    World& world = host->world();
    world.frame(1.0f / 60.0f);  // the scene joins the world
    if (copies > 1) {
        std::vector<GameObject*> enemies;
        for (auto* e : world.findAllOfType<game::EnemyScript>()) enemies.push_back(&e->gameObject());
        for (auto* b : world.findAllOfType<game::BruteEnemyScript>()) enemies.push_back(&b->gameObject());
        for (GameObject* enemy : enemies) {
            const Transform& t = enemy->transform();
            GameObject* parent = t.parent() ? &t.parent()->gameObject() : nullptr;
            for (int i = 1; i < copies; ++i)
                world.spawn(*enemy, t.position() + Vec3(1.5f * i, 0.0f, 1.5f * (i % 2)), t.rotation(), parent);
        }
    }
    for (int i = 0; i < kWarmUp; ++i) world.frame(1.0f / 60.0f);
    return host;
}

void BM_LevelFrame(benchmark::State& state) {
    const bool bot = state.range(0) != 0;
    const int copies = static_cast<int>(state.range(1));
    TimedBot* timer = nullptr;
    auto host = levelHost("Level10", bot, copies, &timer);
    if (!host) {
        state.SkipWithError("Level10 did not load");
        return;
    }
    World& world = host->world();
    if (timer) timer->seconds = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world.frame(1.0f / 60.0f);
    const double frames = static_cast<double>(state.iterations());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (timer) {
        state.counters["bot_ms"] = timer->seconds * 1e3 / frames;
        state.counters["game_ms"] = (wall - timer->seconds) * 1e3 / frames;
        state.counters["with_bot_over_game"] = wall / (wall - timer->seconds);
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["enemies"] = static_cast<double>(world.findAllOfType<game::EnemyScript>().size() +
                                                    world.findAllOfType<game::BruteEnemyScript>().size());
}
// The same 1,200 frames after the warm-up for each: the anchor is the run without the bot. With
// the bot and four times the enemies, the soldiers near the giant run and fight (the cost per
// enemy that moves); without it, most of them stand (the cost per enemy that waits).
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"bot", "soldiers"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Iterations(1200)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace st::bench

BENCHMARK_MAIN();
