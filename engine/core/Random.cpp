// PCG32 (O'Neill): small state, good quality, and every step is plain integer arithmetic, so the
// sequence is the same on every compiler and machine. Ranges are mapped by hand for the same reason.
#include "engine/core/Random.h"

namespace st {

void Random::setSeed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    nextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    nextU32();
}

uint32_t Random::nextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t x;
    do {
        x = nextU32();
    } while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
}

float Random::value() {
    // 24 bits of the draw, divided so that both 0 and 1 can come out.
    return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace st
