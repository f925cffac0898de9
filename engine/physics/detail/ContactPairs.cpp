/*
 * Keeps the touching pairs densely packed in pairs_ and finds them by key through a hash table
 * held in two parallel arrays. touch() creates or refreshes a pair and grows the table when
 * needed, while removal fills the gap with the last pair and repairs the table. Since pairs move,
 * a reference or index into pairs_ holds only until the next insertion or removal.
 */
#include "engine/physics/detail/ContactPairs.h"

#include "engine/physics/Collider.h"

namespace st::detail {

namespace {
// Folds the larger serial into the low bits. Masking the raw key would use the smaller serial
// alone, so one collider's many pairs could share a single slot.
size_t hashKey(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<size_t>(k);
}
}  // namespace

// Returns the key's slot, or the free slot where it belongs. Needs a non-empty table whose size is
// a power of two; touch() keeps it at most half full, so the probe ends.
size_t ContactPairs::slotOf(uint64_t key) const {
    const size_t mask = slotKeys_.size() - 1;
    size_t i = hashKey(key) & mask;
    while (slotIndex_[i] != kEmpty && slotKeys_[i] != key) i = (i + 1) & mask;
    return i;
}

void ContactPairs::grow() {
    const size_t size = slotKeys_.empty() ? 1024 : slotKeys_.size() * 2;
    slotKeys_.assign(size, 0);
    slotIndex_.assign(size, kEmpty);
    for (size_t i = 0; i < pairs_.size(); ++i) insertSlot(pairs_[i].key, static_cast<uint32_t>(i));
}

void ContactPairs::insertSlot(uint64_t key, uint32_t index) {
    const size_t i = slotOf(key);
    slotKeys_[i] = key;
    slotIndex_[i] = index;
}

void ContactPairs::eraseSlot(uint64_t key) {
    const size_t mask = slotKeys_.size() - 1;
    size_t i = slotOf(key);
    if (slotIndex_[i] == kEmpty) return;
    slotIndex_[i] = kEmpty;
    // Shift later members of the probe run back so that lookups still find them.
    for (size_t j = (i + 1) & mask; slotIndex_[j] != kEmpty; j = (j + 1) & mask) {
        const size_t home = hashKey(slotKeys_[j]) & mask;
        // An entry may fill the hole unless its home lies after the hole, up to its own slot. With
        // i = 5 and j = 7, home 5 moves and home 6 stays; the second case handles wrap-around.
        const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (!movable) continue;
        slotKeys_[i] = slotKeys_[j];
        slotIndex_[i] = slotIndex_[j];
        slotIndex_[j] = kEmpty;
        i = j;
    }
}

ContactPair& ContactPairs::touch(Collider* a, uint32_t serialA, Collider* b, uint32_t serialB, bool trigger,
                                 uint64_t step) {
    if (serialB < serialA) {
        std::swap(a, b);
        std::swap(serialA, serialB);
    }
    const uint64_t key = keyOf(serialA, serialB);
    // Grow before looking up the slot, as growing rehashes everything: 1024 slots take 512 pairs,
    // and the 513th doubles them.
    if ((pairs_.size() + 1) * 2 > slotKeys_.size()) grow();
    const size_t slot = slotOf(key);
    if (slotIndex_[slot] == kEmpty) {
        slotKeys_[slot] = key;
        slotIndex_[slot] = static_cast<uint32_t>(pairs_.size());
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
    ContactPair& p = pairs_[slotIndex_[slot]];
    if (p.lastStep != step) {
        p.entered = false;
        p.lastStep = step;
        p.contacts.clear();
    }
    p.trigger = trigger;
    return p;
}

ContactPair* ContactPairs::find(uint64_t key) {
    // An empty table has no slot to probe.
    if (slotKeys_.empty()) return nullptr;
    const size_t slot = slotOf(key);
    return slotIndex_[slot] == kEmpty ? nullptr : &pairs_[slotIndex_[slot]];
}

void ContactPairs::removeAt(size_t index) {
    eraseSlot(pairs_[index].key);
    if (index + 1 != pairs_.size()) {
        pairs_[index] = std::move(pairs_.back());
        // Look the slot up afresh, since eraseSlot may have shifted it.
        slotIndex_[slotOf(pairs_[index].key)] = static_cast<uint32_t>(index);
    }
    pairs_.pop_back();
}

void ContactPairs::removeCollider(uint32_t serial) {
    // Going backwards, the pair moved into i has already been checked.
    for (size_t i = pairs_.size(); i-- > 0;)
        if (pairs_[i].serialA == serial || pairs_[i].serialB == serial) removeAt(i);
}

void ContactPairs::clear() {
    pairs_.clear();
    slotKeys_.clear();
    slotIndex_.clear();
}

}  // namespace st::detail
