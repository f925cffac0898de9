// Navigation mesh cost for a 300 m x 300 m district of 100 buildings: a full Recast build per
// agent type (the bake step's work), and the load of a cached mesh at level start.
#include "nav_city.h"

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace st;

NavAgentType agentType(int which, NavPartition partition) {
    NavAgentType t = defaultNavAgentTypes()[which];
    t.partition = partition;
    return t;
}

// range(0): 0 Humanoid, 1 Giant; range(1): 0 watershed, 1 monotone.
void BM_BuildCityNavMesh(benchmark::State& state) {
    World world;
    bench::buildCity(world);
    const NavInputGeometry geometry = NavigationSystem::collectGeometry(world);
    const NavAgentType type = agentType(static_cast<int>(state.range(0)), static_cast<NavPartition>(state.range(1)));
    int polygons = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        NavMeshBuildResult r = buildNavMeshData(geometry, type);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        polygons = r.polygonCount;
        bytes = r.data.size();
        benchmark::DoNotOptimize(r.data.data());
    }
    state.SetLabel(type.name + (type.partition == NavPartition::Monotone ? " monotone" : " watershed"));
    state.counters["polygons"] = polygons;
    state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_BuildCityNavMesh)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

std::filesystem::path benchCacheDir() {
    auto dir = std::filesystem::temp_directory_path() / "stomptown-bench-navmesh";
    std::filesystem::create_directories(dir);
    return dir;
}

// A level start with the mesh already baked: gather the input, key it, read the file, make the
// Detour mesh, query and crowd. range(0): 0 Humanoid, 1 Giant.
void BM_LoadCachedCityNavMesh(benchmark::State& state) {
    World world;
    bench::buildCity(world);
    const NavAgentType type = defaultNavAgentTypes()[state.range(0)];
    const auto dir = benchCacheDir();
    {
        const NavInputGeometry g = NavigationSystem::collectGeometry(world);
        NavMeshCache cache(dir);
        if (!cache.find(g.key(type))) cache.store(g.key(type), buildNavMeshData(g, type).data);
    }
    for (auto _ : state) {
        const NavInputGeometry g = NavigationSystem::collectGeometry(world);
        NavMeshCache cache(dir);  // fresh: nothing in memory
        auto hit = cache.find(g.key(type));
        if (!hit || hit->source != NavMeshCache::Source::Disk) state.SkipWithError("not loaded from disk");
        NavMeshInstance mesh(type, g.key(type), hit->data);
        if (!mesh.valid()) state.SkipWithError("unusable mesh");
        benchmark::DoNotOptimize(mesh.crowd());
    }
    state.SetLabel(type.name);
}
BENCHMARK(BM_LoadCachedCityNavMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A restart in the same process: the mesh comes from memory.
void BM_RestartCityNavMeshFromMemory(benchmark::State& state) {
    World world;
    bench::buildCity(world);
    const NavAgentType type = defaultNavAgentTypes()[0];
    NavMeshCache cache;
    {
        const NavInputGeometry g = NavigationSystem::collectGeometry(world);
        cache.store(g.key(type), buildNavMeshData(g, type).data);
    }
    for (auto _ : state) {
        const NavInputGeometry g = NavigationSystem::collectGeometry(world);
        auto hit = cache.find(g.key(type));
        NavMeshInstance mesh(type, g.key(type), hit->data);
        benchmark::DoNotOptimize(mesh.crowd());
    }
}
BENCHMARK(BM_RestartCityNavMeshFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
