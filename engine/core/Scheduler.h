// Handlers scheduled by name on the game clock: one-shot and repeating, cancellable by name.
#pragma once

#include "engine/core/Arg.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace st {

class Component;
struct HandlerInfo;
class World;

class Scheduler {
public:
    // Schedules handler h on target at game time `due`; repeat > 0 makes it repeat at that rate.
    void add(Component& target, const HandlerInfo& h, double due, double repeat, const Arg& arg);
    // Cancels target's pending calls of `name` (every one when name is empty).
    void cancel(const Component& target, std::string_view name);
    bool pending(const Component& target, std::string_view name) const;
    // Runs, in order of due time (ties in order of scheduling), the calls due by `now` that were
    // scheduled before this pass began; a call scheduled during the pass waits for the next.
    void runDue(World& world, double now);
    size_t size() const { return heap_.size(); }

private:
    struct Entry {
        double due;
        uint64_t seq;
        std::weak_ptr<Component> target;
        const Component* raw;  // identity only, never dereferenced
        const HandlerInfo* handler;
        Arg arg;
        double repeat;
        bool cancelled = false;
    };
    struct MergeKey {
        const Component* target;
        const HandlerInfo* handler;
        double due;
        bool operator==(const MergeKey&) const = default;
    };
    struct MergeKeyHash {
        size_t operator()(const MergeKey& k) const;
    };
    static bool later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    void push(Entry e);
    void forgetMergeKey(const Entry& e);

    std::vector<Entry> heap_;
    uint64_t nextSeq_ = 0;
    size_t trimAt_ = 1024;
    // Pending argument-less one-shot calls, so an identical call (same object, handler and due
    // time) joins the pending one instead of adding another. Such calls are indistinguishable to
    // the game, and merging them keeps the queue bounded when something schedules the same call
    // every frame while the clock stands still (time scale 0). Every other call gets its own entry.
    std::unordered_map<MergeKey, std::weak_ptr<Component>, MergeKeyHash> mergeable_;
};

}  // namespace st
