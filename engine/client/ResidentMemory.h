// The windowed game's resident memory: how much it holds now and at its peak, where it lies, and
// handing back what the GL driver's shader compiler touched. On software GL the compiler is LLVM,
// whose code is a 100 MB library; compiling the shaders touches a quarter of it, and those pages
// stay counted in the process's resident set long after the last shader is built. They are clean
// pages of a file: handed back, they stay in the system's page cache (shared with every other
// process that maps the library) and come back by themselves when a later compile needs them.
#pragma once

#include <cstddef>
#include <string>

namespace st {

struct ResidentSize {
    size_t now = 0;   // bytes; 0 where the system does not say
    size_t peak = 0;
};

ResidentSize residentSize();

// The resident set by what holds it, in bytes (from the process's memory map). The parts add up
// to `resident`.
struct ResidentBreakdown {
    size_t resident = 0;
    size_t peak = 0;        // the largest resident set so far
    size_t anonymous = 0;   // private memory: the C heap, thread stacks, the GL's buffers, textures and compiled code
    size_t compiler = 0;    // the shader compiler's library (file pages)
    size_t driver = 0;      // the GL driver's other libraries (file pages and their relocated data)
    size_t files = 0;       // every other mapped file: the program, its libraries, caches
    size_t shared = 0;      // shared memory: the window's image handed to the display
    size_t heapInUse = 0;   // the C heap's bytes handed out (a part of `anonymous`)
    size_t heapFree = 0;    // the C heap's bytes held free (resident or not)
};

ResidentBreakdown residentBreakdown();

// One line of figures in MB: "resident 101.2 (anonymous 60.1: heap 30.2 in use, 4.0 free; compiler ...)".
std::string describe(const ResidentBreakdown& b);

// Drops the executable pages of the shader compiler's library from the process's resident set
// and returns the C heap's free pages to the system. Returns the bytes the resident set shrank by.
size_t releaseCompilerPages();

}  // namespace st
