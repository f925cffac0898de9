// Collects a world's trace events in memory so tests can look for the ones of a type.
#pragma once

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace st::test {

// Declare it after the world it listens to: it lets go of the world's trace when it goes.
struct TraceLog {
    World& world;
    std::vector<Json> events;
    explicit TraceLog(World& w) : world(w) {
        world.trace().setListener([this](const Json& e) { events.push_back(e); });
    }
    ~TraceLog() { world.trace().setListener(nullptr); }
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;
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
