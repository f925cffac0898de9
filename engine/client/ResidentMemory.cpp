#include "engine/client/ResidentMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace st {

ResidentSize residentSize() {
    ResidentSize r;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) r.now = std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
        if (line.rfind("VmHWM:", 0) == 0) r.peak = std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
    }
    return r;
}

size_t releaseCompilerPages() {
#if defined(__linux__)
    const size_t before = residentSize().now;
    // Only the library's code: read-only, executable, private and backed by the file, so
    // dropping it loses nothing (its relocated data, written at load time, is left alone).
    if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, maps)) {
            unsigned long from = 0, to = 0;
            char perms[5] = {};
            if (std::sscanf(line, "%lx-%lx %4s", &from, &to, perms) != 3) continue;
            if (std::strcmp(perms, "r-xp") != 0 || !std::strstr(line, "/libLLVM")) continue;
            madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        }
        std::fclose(maps);
    }
    malloc_trim(0);
    const size_t after = residentSize().now;
    return before > after ? before - after : 0;
#else
    return 0;
#endif
}

}  // namespace st
