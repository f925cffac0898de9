// The windowed game's resident memory: how much it holds now and at its peak, and handing back
// what the GL driver's shader compiler touched. On software GL the compiler is LLVM, whose code
// is a 100 MB library; compiling the shaders touches half of it, and those pages stay counted in
// the process's resident set long after the last shader is built. They are clean pages of a
// file: handed back, they stay in the system's page cache (shared with every other process that
// maps the library) and come back by themselves when a later compile needs them.
#pragma once

#include <cstddef>

namespace st {

struct ResidentSize {
    size_t now = 0;   // bytes; 0 where the system does not say
    size_t peak = 0;
};

ResidentSize residentSize();

// Drops the executable pages of the shader compiler's library from the process's resident set
// and returns the C heap's free pages to the system. Returns the bytes the resident set shrank by.
size_t releaseCompilerPages();

}  // namespace st
