// Collects a world's trace events in memory so tests can look for the ones of a type.
#pragma once

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace st::test {

struct TraceLog {
    std::vector<Json> events;
    explicit TraceLog(World& world) {
        world.trace().setListener([this](const Json& e) { events.push_back(e); });
    }
    // The events of one type, without frame and time.
    std::vector<Json> of(const std::string& type) const {
        std::vector<Json> out;
        for (const Json& e : events)
            if (e["type"] == type) {
                Json f = e;
                f.erase("frame");
                f.erase("time");
                f.erase("type");
                out.push_back(std::move(f));
            }
        return out;
    }
    void clear() { events.clear(); }
};

}  // namespace st::test
