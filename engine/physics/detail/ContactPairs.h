// The collider pairs in contact, carried from step to step so that each step's manifold scan
// turns into enter, stay and exit events. Pairs are keyed by the two colliders' serials.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace st {
class Collider;
}

namespace st::detail {

struct RawContact {
    Vec3 pointOnA{0.0f}, pointOnB{0.0f};
    Vec3 normalOnB{0.0f};  // from B towards A
    float distance = 0.0f;
};

struct ContactPair {
    uint64_t key = 0;
    Collider* a = nullptr;  // the collider with the smaller serial
    Collider* b = nullptr;
    uint32_t serialA = 0, serialB = 0;
    uint64_t lastStep = 0;  // last step that saw (or kept) the pair
    bool trigger = false;
    bool entered = false;   // new in the current step
    std::vector<RawContact> contacts;  // solid pairs: this step's points, A and B as above
};

class ContactPairs {
public:
    static uint64_t keyOf(uint32_t s0, uint32_t s1) {
        const uint32_t lo = s0 < s1 ? s0 : s1, hi = s0 < s1 ? s1 : s0;
        return (static_cast<uint64_t>(hi) << 32) | lo;
    }
    // The pair for (a, b) touched in `step`, created when new; the first touch in a step clears
    // its contact points.
    ContactPair& touch(Collider* a, uint32_t serialA, Collider* b, uint32_t serialB, bool trigger, uint64_t step);
    ContactPair* find(uint64_t key);
    // Removes every pair that names the collider (it left the world).
    void removeCollider(uint32_t serial);
    void removeAt(size_t index);
    void clear();

    std::vector<ContactPair>& pairs() { return pairs_; }
    size_t size() const { return pairs_.size(); }

private:
    // Open addressing, linear probing: key → position in pairs_ (kEmpty when free).
    static constexpr uint32_t kEmpty = ~0u;
    size_t slotOf(uint64_t key) const;
    void insertSlot(uint64_t key, uint32_t index);
    void eraseSlot(uint64_t key);
    void grow();

    std::vector<ContactPair> pairs_;
    std::vector<uint64_t> slotKeys_;
    std::vector<uint32_t> slotIndex_;
};

}  // namespace st::detail
