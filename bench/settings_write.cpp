// What a settings write costs the frame that makes it: the store's own write (one durable
// transaction, the anchor) against the world's settings, which queue it for the writer thread.
// The store lives in a fresh folder under the temporary directory.
#include "engine/platform/Settings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace st;

std::filesystem::path scratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stomptown-bench-settings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return std::filesystem::path(pattern) / "settings.sqlite";
}

// Tapping a level writes its name; each iteration is one such write.
void BM_StoreWrite(benchmark::State& state) {
    const auto file = scratchFile();
    auto store = SettingsStore::open(file);
    int n = 0;
    for (auto _ : state) store->setString("leveltoloadz", "Level" + std::to_string(++n % 10 + 1));
    state.SetLabel("SettingsStore: committed in the call");
    store.reset();
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SettingsWrite(benchmark::State& state) {
    const auto file = scratchFile();
    {
        Settings settings(SettingsStore::open(file));
        int n = 0;
        for (auto _ : state) {
            settings.setString("leveltoloadz", "Level" + std::to_string(++n % 10 + 1));
            // A frame's worth of time before the next write, outside the timing: the writer
            // thread commits meanwhile, as it would between taps.
            state.PauseTiming();
            settings.flush();
            state.ResumeTiming();
        }
        state.SetLabel("Settings: queued for the writer thread");
    }
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
