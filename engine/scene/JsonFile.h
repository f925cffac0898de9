// Reading a JSON data file for the scene loader: malformed text is reported with its line and
// column instead of throwing.
#pragma once

#include "engine/core/DataFile.h"
#include "engine/core/Trace.h"
#include "engine/scene/Diagnostics.h"

#include <optional>
#include <string>
#include <string_view>

namespace st {

// Parses `text`; on failure adds an error "malformed JSON at line L, column C: ..." for `file`.
std::optional<Json> parseJson(std::string_view text, const std::string& file, Diagnostics& diag);
// Reads and parses the file at `path` (errors name it by `path`).
std::optional<Json> readJsonFile(const std::string& path, Diagnostics& diag);
// The whole file, or nullopt when it cannot be read (`error` says why: only regular files of a
// bounded size are read).
std::optional<std::string> readTextFile(const std::string& path, std::string* error = nullptr);

}  // namespace st
