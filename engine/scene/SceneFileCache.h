// Parsed scene files, kept so that loading a scene again (a restart, a return to the menu)
// skips reading and parsing it. An entry is read again when the file changes on disk. Safe to
// use from worker threads.
#pragma once

#include "engine/core/Trace.h"
#include "engine/scene/Diagnostics.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace st {

class SceneFileCache {
public:
    // The parsed file, or nullptr with the reason in diag (malformed files are not kept).
    std::shared_ptr<const Json> get(const std::string& path, Diagnostics& diag);
    void clear();

private:
    struct Entry {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        std::shared_ptr<const Json> document;
        Diagnostics warnings;  // what parsing the text found (repeated keys), given with every hit
    };
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

}  // namespace st
