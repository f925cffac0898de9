// Controller files by path, each parsed once and then shared by every animator that runs it.
// A file that fails to parse is remembered with its error, so it is not read again either.
#pragma once

#include "engine/animation/AnimatorController.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace st {

class ControllerCache {
public:
    struct Entry {
        std::shared_ptr<const AnimatorController> controller;  // null when the file is bad
        std::string error;
    };

    // The controller at `path` (a file path as given, not resolved further); `fresh` tells
    // whether this call read the file.
    const Entry& get(const std::string& path, bool* fresh = nullptr);
    // How many files have been read so far.
    size_t filesRead() const { return filesRead_; }
    void clear() { entries_.clear(); }

private:
    std::unordered_map<std::string, Entry> entries_;
    size_t filesRead_ = 0;
};

}  // namespace st
