#include "engine/physics/detail/ContactPairs.h"

#include "engine/physics/Collider.h"

namespace st::detail {

ContactPair& ContactPairs::touch(Collider* a, uint32_t serialA, Collider* b, uint32_t serialB, bool trigger,
                                 uint64_t step) {
    if (serialB < serialA) {
        std::swap(a, b);
        std::swap(serialA, serialB);
    }
    const uint64_t key = keyOf(serialA, serialB);
    auto [it, added] = index_.try_emplace(key, static_cast<uint32_t>(pairs_.size()));
    if (added) {
        ContactPair& p = pairs_.emplace_back();
        p.key = key;
        p.a = a;
        p.b = b;
        p.serialA = serialA;
        p.serialB = serialB;
        p.trigger = trigger;
        p.entered = true;
        p.lastStep = step;
        return p;
    }
    ContactPair& p = pairs_[it->second];
    if (p.lastStep != step) {
        p.entered = false;
        p.lastStep = step;
        p.contacts.clear();
    }
    p.trigger = trigger;
    return p;
}

ContactPair* ContactPairs::find(uint64_t key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &pairs_[it->second];
}

void ContactPairs::removeAt(size_t index) {
    index_.erase(pairs_[index].key);
    if (index + 1 != pairs_.size()) {
        pairs_[index] = std::move(pairs_.back());
        index_[pairs_[index].key] = static_cast<uint32_t>(index);
    }
    pairs_.pop_back();
}

void ContactPairs::removeCollider(uint32_t serial) {
    for (size_t i = pairs_.size(); i-- > 0;)
        if (pairs_[i].serialA == serial || pairs_[i].serialB == serial) removeAt(i);
}

void ContactPairs::clear() {
    pairs_.clear();
    index_.clear();
}

}  // namespace st::detail
