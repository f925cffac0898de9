// The game's clips by name: how long each sounds and which synthesis recipe makes it. The device
// backend turns recipes into samples; the engine only needs a clip's name and length.
#pragma once

#include "engine/core/Trace.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace st {

struct ClipInfo {
    std::string name;
    float length = 1.0f;  // seconds
    std::string recipe;   // synthesis recipe id; empty: the backend's default for the name
};

class SoundBank {
public:
    static constexpr float kUnknownClipLength = 1.0f;

    void add(ClipInfo clip);
    const ClipInfo* find(std::string_view name) const;
    // The clip's length; kUnknownClipLength for a name the bank does not hold.
    float lengthOf(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    size_t size() const { return clips_.size(); }

    // Adds clips from {"Name": {"length": 0.2, "recipe": "click"}, ...}. Entries that are not
    // of that form are skipped, each with a message in `errors`.
    void addFromJson(const Json& clips, std::vector<std::string>& errors);

private:
    std::unordered_map<std::string, ClipInfo> clips_;
};

}  // namespace st
