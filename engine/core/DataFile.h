// Reading the game's data files safely: only regular files, with a size bound, so a device, a
// pipe or a huge file is refused by name instead of hanging or exhausting memory; and JSON text
// parsed with a bound on nesting depth (deeper text is refused before it is parsed) and a note
// of every key an object repeats.
#pragma once

#include "engine/core/Trace.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace st {

// No data file of the game comes near this.
constexpr size_t kMaxDataFileBytes = 64u << 20;

struct FileText {
    std::optional<std::string> text;
    std::string error;  // why the file was refused: "not a regular file", "larger than ... bytes", ...
};

// The whole file at `path` when it is a regular file of at most `maxBytes`.
FileText readRegularFile(const std::string& path, size_t maxBytes = kMaxDataFileBytes);

// Arrays and objects nested deeper than this are refused; the deepest shipped file nests about 12.
constexpr int kMaxJsonDepth = 200;

struct JsonParseResult {
    std::optional<Json> value;
    // When value is empty: what is wrong, and where (1-based line and column).
    std::string error;
    size_t line = 0, column = 0;
    // JSON pointers of the keys an object repeats (the later value is kept).
    std::vector<std::string> duplicateKeys;
};

// "/objects/3" + "children" → "/objects/3/children"; keys are escaped as JSON pointers do.
std::string jsonPathJoin(const std::string& base, std::string_view key);
std::string jsonPathJoin(const std::string& base, size_t index);

// A JSON number as a float when it lies within the float range (a larger one cannot convert).
inline bool jsonFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(d >= -3.4028234663852886e38 && d <= 3.4028234663852886e38)) return false;
    out = static_cast<float>(d);
    return true;
}

JsonParseResult parseJsonText(std::string_view text, bool ignoreComments = false, int maxDepth = kMaxJsonDepth);

}  // namespace st
