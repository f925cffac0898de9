// A cheap, well-mixed 32-bit integer hash: the same input gives the same look on every run and
// machine (particle scatter, civilians' variations).
#pragma once

#include <cstdint>

namespace st::gl {

inline uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace st::gl
