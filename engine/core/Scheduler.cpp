/*
 * Keeps named calls in a heap with the earliest due time at the front and runs them from runDue on
 * the game clock. Entries hold their target weakly and cancel only flags them, so stale ones stay
 * in the heap until they reach the front or a trim sweeps them out. A side table of keys lets
 * identical one-shot calls share one entry and has to follow the heap as entries leave.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace st {

size_t Scheduler::MergeKeyHash::operator()(const MergeKey& k) const {
    uint64_t bits;
    std::memcpy(&bits, &k.due, sizeof bits);
    size_t h = std::hash<const void*>()(k.target);
    h ^= std::hash<const void*>()(k.handler) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<uint64_t>()(bits) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

void Scheduler::push(Entry e) {
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), later);
}

// Only a one-shot call without an argument can merge. The same handler on the same target twice
// for due 5.0 leaves one entry, while due 5.0 and 5.1 leave two.
void Scheduler::add(Component& target, const HandlerInfo& h, double due, double repeat, const Arg& arg) {
    const bool mergeable = repeat <= 0.0 && std::holds_alternative<std::monostate>(arg);
    if (mergeable) {
        MergeKey key{&target, &h, due};
        auto it = mergeable_.find(key);
        // The lock guards against a new component at the address of a dead one whose key is still
        // in the table.
        if (it != mergeable_.end() && it->second.lock().get() == &target) return;  // joins the pending call
        mergeable_[key] = target.weak_from_this();
    }
    push(Entry{due, nextSeq_++, target.weak_from_this(), &target, &h, arg, repeat});
}

void Scheduler::forgetMergeKey(const Entry& e) {
    if (e.repeat > 0.0 || !std::holds_alternative<std::monostate>(e.arg)) return;
    MergeKey key{e.raw, e.handler, e.due};
    auto it = mergeable_.find(key);
    if (it != mergeable_.end()) mergeable_.erase(it);
}

void Scheduler::cancel(const Component& target, std::string_view name) {
    for (Entry& e : heap_) {
        if (e.cancelled || e.raw != &target) continue;
        if (!name.empty() && e.handler->name != name) continue;
        forgetMergeKey(e);
        e.cancelled = true;
    }
}

bool Scheduler::pending(const Component& target, std::string_view name) const {
    for (const Entry& e : heap_)
        if (!e.cancelled && e.raw == &target && !e.target.expired() && (name.empty() || e.handler->name == name)) return true;
    return false;
}

void Scheduler::runDue(World& world, double now) {
    const uint64_t limit = nextSeq_;
    while (!heap_.empty() && !world.frameAborted()) {
        const Entry& top = heap_.front();
        if (top.due > now || top.seq >= limit) break;
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Entry e = std::move(heap_.back());
        heap_.pop_back();
        if (e.cancelled) continue;
        forgetMergeKey(e);
        auto target = e.target.lock();
        if (!target || target->destroyed() || !target->hasOwner()) continue;  // dropped with its object
        // The next run counts from the due time, not from now, so lateness does not add up: due
        // 1.0 with repeat 0.5 gives 1.5 even when run at 1.2. It is queued before the call, so the
        // handler can cancel it.
        if (e.repeat > 0.0) push(Entry{e.due + e.repeat, nextSeq_++, e.target, e.raw, e.handler, e.arg, e.repeat});
        world.callGuarded(*target, e.handler->name, [&] { e.handler->call(*target, e.arg); });
    }
    // Entries of destroyed objects are dropped when they come due; trim them here too, so a
    // long pause does not keep them.
    if (heap_.size() > trimAt_) {
        auto dead = [](const Entry& e) {
            auto t = e.target.lock();
            return e.cancelled || !t || t->destroyed();
        };
        for (const Entry& e : heap_)
            if (dead(e)) forgetMergeKey(e);
        heap_.erase(std::remove_if(heap_.begin(), heap_.end(), dead), heap_.end());
        std::make_heap(heap_.begin(), heap_.end(), later);
        trimAt_ = std::max<size_t>(1024, heap_.size() * 2);
    }
}

}  // namespace st
