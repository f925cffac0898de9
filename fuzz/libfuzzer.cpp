// One libFuzzer program per target (scripts/fuzz builds them with clang); FUZZ_TARGET names it.
#include "fuzz/Entries.h"

#include <cstdlib>

namespace {
const st::fuzz::Target* target() {
    static const st::fuzz::Target* t = st::fuzz::findTarget(FUZZ_TARGET);
    if (!t) std::abort();
    return t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    target()->run(data, size);
    return 0;
}
