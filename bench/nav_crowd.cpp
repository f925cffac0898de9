// One frame of navigation for a crowd on the 300 m x 300 m district: the crowd update of all
// agents plus copying them back to their objects, as frame step 8 does it. Two phases are timed
// apart: the spawn phase (the first 30 frames after every agent was given a destination, when
// they all ask for paths at once) and the steady state (after 600 frames, when agents only ask
// again as they arrive).
#include "nav_city.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace st;

// A random point in a street (the crossing grid between the buildings).
Vec3 streetPoint(std::mt19937& rng) {
    std::uniform_int_distribution<int> cell(0, 9);
    std::uniform_real_distribution<float> along(0.0f, 300.0f);
    return rng() % 2 ? Vec3(cell(rng) * 30.0f + 1.0f, 0, along(rng)) : Vec3(along(rng), 0, cell(rng) * 30.0f + 1.0f);
}

// range(0): number of agents; range(1): 1 for Detour's crowd update alone; range(2): frames
// run before the timing starts (0: the spawn phase, timed for its 30 frames).
void BM_CrowdFrame(benchmark::State& state) {
    World world;
    installNavigation(world);
    NavigationSystem& nav = *world.system<NavigationSystem>();
    nav.cache().setDirectory(std::filesystem::temp_directory_path() / "stomptown-bench-navmesh");
    bench::buildCity(world);
    std::mt19937 rng(7);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.createObject("Agent");
        o.transform().setPosition(streetPoint(rng));
        agents.push_back(&o.addComponent<NavMeshAgent>());
        agents.back()->radius = 0.4f;
    }
    nav.navigate(world, 1.0f / 60.0f);  // loads or builds the mesh, places the agents
    for (NavMeshAgent* a : agents) a->setDestination(streetPoint(rng));
    const int warmUp = static_cast<int>(state.range(2));
    for (int i = 0; i < warmUp; ++i) {
        for (NavMeshAgent* a : agents)
            if (!a->hasPath() && !a->pathPending()) a->setDestination(streetPoint(rng));
        nav.navigate(world, 1.0f / 60.0f);
    }

    int placed = 0;
    for (NavMeshAgent* a : agents) placed += a->isOnNavMesh();
    dtCrowd* crowd = nav.meshFor(world, 0)->crowd();
    const bool crowdOnly = state.range(1) != 0;
    for (auto _ : state) {
        for (NavMeshAgent* a : agents)
            if (!a->hasPath() && !a->pathPending()) a->setDestination(streetPoint(rng));
        if (crowdOnly)
            crowd->update(1.0f / 60.0f, nullptr);  // Detour's part alone, objects left where they are
        else
            nav.navigate(world, 1.0f / 60.0f);
    }
    state.counters["placed"] = placed;
    state.SetLabel(std::string(warmUp == 0 ? "spawn phase, " : "steady state, ") +
                   (crowdOnly ? "dtCrowd::update only" : "navigate"));
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"agents", "bare", "warmup"})
    ->Args({50, 0, 0})
    ->Args({200, 0, 0})
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"agents", "bare", "warmup"})
    ->Args({50, 0, 600})
    ->Args({200, 0, 600})
    ->Args({200, 1, 600})
    ->Unit(benchmark::kMicrosecond);

// The same crowd where every agent is sent after a moving target every frame (how followers
// drive their agents).
void BM_CrowdFrameFollowing(benchmark::State& state) {
    World world;
    installNavigation(world);
    NavigationSystem& nav = *world.system<NavigationSystem>();
    nav.cache().setDirectory(std::filesystem::temp_directory_path() / "stomptown-bench-navmesh");
    bench::buildCity(world);
    std::mt19937 rng(11);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.createObject("Follower");
        o.transform().setPosition(streetPoint(rng));
        agents.push_back(&o.addComponent<NavMeshAgent>());
    }
    nav.navigate(world, 1.0f / 60.0f);
    Vec3 leader(151, 0, 10);
    for (auto _ : state) {
        leader.z = leader.z > 290 ? 10 : leader.z + 0.15f;
        for (NavMeshAgent* a : agents) a->setDestination(leader);
        nav.navigate(world, 1.0f / 60.0f);
    }
}
BENCHMARK(BM_CrowdFrameFollowing)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
