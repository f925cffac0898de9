// The one shared random generator: the same seed gives the same numbers on every machine.
#pragma once

#include <cstdint>

namespace st {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float value();
    uint32_t nextU32();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace st
