// The fuzz targets: one entry per parser of outside data, each taking arbitrary bytes. The same
// entries serve libFuzzer (scripts/fuzz) and the replay of the corpus and the regression cases
// in the normal build (fuzz_replay, run by CTest). An entry returns normally for any input; a
// crash, a sanitizer report or a broken bound (abort) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace st::fuzz {

using Entry = void (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    Entry run;
};

// scene, project, templates, controller, sounds, input, settings, navmesh, link
const std::vector<Target>& targets();
const Target* findTarget(std::string_view name);

}  // namespace st::fuzz
