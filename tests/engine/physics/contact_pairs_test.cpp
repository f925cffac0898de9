// The pair table against a plain map: random touches and removals keep the same pairs.
#include "engine/physics/detail/ContactPairs.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace st::detail {
namespace {

// Feeds the same random touches and removals to the pair table and to a std::map, then compares
// the two after every step. The fixed seed makes each run repeat the same sequence. A second test
// follows one pair through touches within a step and in the next one, checking its entered flag
// and its gathered points.
TEST(ContactPairs, KeepsTheSamePairsAsAMap) {
    ContactPairs table;
    std::map<uint64_t, std::pair<uint32_t, uint32_t>> expected;
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> serial(1, 400);
    for (uint64_t step = 1; step < 300; ++step) {
        for (int i = 0; i < 60; ++i) {
            const uint32_t a = serial(rng), b = serial(rng);
            // A pair needs two different serials, or the strict order checked below could not
            // hold.
            if (a == b) continue;
            ContactPair& p = table.touch(nullptr, a, nullptr, b, false, step);
            EXPECT_LT(p.serialA, p.serialB);
            expected[ContactPairs::keyOf(a, b)] = {std::min(a, b), std::max(a, b)};
        }
        // Remove some pairs by position and every pair of one collider.
        for (int i = 0; i < 40 && table.size() > 0; ++i) {
            // The loop's size check keeps this modulo from dividing by zero. The key is read
            // before the removal, while the position still names that pair.
            const size_t at = rng() % table.size();
            expected.erase(table.pairs()[at].key);
            table.removeAt(at);
        }
        const uint32_t gone = serial(rng);
        table.removeCollider(gone);
        for (auto it = expected.begin(); it != expected.end();)
            it = it->second.first == gone || it->second.second == gone ? expected.erase(it) : std::next(it);

        ASSERT_EQ(table.size(), expected.size()) << "step " << step;
        // With equal sizes, finding every expected key proves the table holds no extra pair.
        for (const auto& [key, serials] : expected) {
            ContactPair* p = table.find(key);
            ASSERT_NE(p, nullptr) << "step " << step;
            EXPECT_EQ(p->serialA, serials.first);
            EXPECT_EQ(p->serialB, serials.second);
        }
    }
    // Random serials stop at 400, so this pair was never touched.
    EXPECT_EQ(table.find(ContactPairs::keyOf(1000, 1001)), nullptr);
}

TEST(ContactPairs, TouchMarksEntriesOncePerStepAndKeepsPointsWithinAStep) {
    ContactPairs table;
    ContactPair& p = table.touch(nullptr, 5, nullptr, 3, false, 1);
    EXPECT_TRUE(p.entered);
    p.contacts.push_back({});
    ContactPair& again = table.touch(nullptr, 3, nullptr, 5, false, 1);
    // Swapped serials must reach the same entry.
    EXPECT_EQ(&again, &p);
    EXPECT_TRUE(again.entered);
    EXPECT_EQ(again.contacts.size(), 1u);  // the same step: points gather
    ContactPair& next = table.touch(nullptr, 3, nullptr, 5, false, 2);
    EXPECT_FALSE(next.entered);
    EXPECT_TRUE(next.contacts.empty());  // a new step starts afresh
}

}  // namespace
}  // namespace st::detail
