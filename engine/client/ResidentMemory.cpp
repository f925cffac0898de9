/*
 * Measures the process's resident memory from the /proc files and gives part of it back.
 * residentSize reads the totals, residentBreakdown sorts each mapping's resident bytes by owner
 * and adds the C heap's own figures, and describe prints the result. releaseCompilerPages drops
 * the compiler library's code pages, trims the heap and reports the difference between two
 * residentSize readings.
 */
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
        // The figure follows the six-character label and is in kB: "VmRSS:  2048 kB" becomes
        // 2097152 bytes. If the file cannot be read, both sizes stay 0.
        if (line.rfind("VmRSS:", 0) == 0) r.now = std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
        if (line.rfind("VmHWM:", 0) == 0) r.peak = std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
    }
    return r;
}

namespace {

bool contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

}  // namespace

ResidentBreakdown residentBreakdown() {
    ResidentBreakdown b;
    const ResidentSize size = residentSize();
    b.peak = size.peak;
#if defined(__linux__)
    if (FILE* maps = std::fopen("/proc/self/smaps", "r")) {
        char line[1024];
        size_t* part = nullptr;  // the figure the current mapping adds to
        while (std::fgets(line, sizeof line, maps)) {
            unsigned long from = 0, to = 0;
            char perms[5] = {};
            int nameAt = 0;
            // Only a mapping's header line gets through: the suppressed fields and %n do not count
            // towards the 3, and nameAt stays 0 unless everything before the name was matched.
            // Attribute lines such as "Rss:" fail here and go on to the test below.
            if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &from, &to, perms, &nameAt) == 3 && nameAt > 0) {
                const char* name = line + nameAt;
                const bool anonymous = name[0] == '\0' || name[0] == '\n' || name[0] == '[';
                // The order decides: a shared mapping counts as shared even when a file backs it,
                // and only private ones are sorted by name.
                if (perms[3] == 's') part = &b.shared;
                else if (anonymous) part = &b.anonymous;
                else if (contains(name, "/libLLVM")) part = &b.compiler;
                else if (contains(name, "/dri/") || contains(name, "libgallium") || contains(name, "libglapi") ||
                         contains(name, "libGLX_mesa"))
                    part = &b.driver;
                else part = &b.files;
                continue;
            }
            // part still points at the figure chosen by the last header, and the same bytes go
            // into the total, which keeps the parts adding up to resident.
            if (part && std::strncmp(line, "Rss:", 4) == 0) {
                const size_t bytes = std::strtoull(line + 4, nullptr, 10) * 1024;
                *part += bytes;
                b.resident += bytes;
            }
        }
        std::fclose(maps);
    }
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps on their own are counted in hblkhd, not in uordblks, so both
    // are needed.
    b.heapInUse = heap.uordblks + heap.hblkhd;
    b.heapFree = heap.fordblks;
#endif
    // The peak was read before the walk, and the resident set may have grown since.
    if (b.peak < b.resident) b.peak = b.resident;
    return b;
}

std::string describe(const ResidentBreakdown& b) {
    auto mb = [](size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
    char text[320];
    // The heap figures are a part of the private one, not an addition to it. 1572864 bytes print
    // as 1.5.
    std::snprintf(text, sizeof text,
                  "resident %.1f MB (private %.1f, of which the heap holds %.1f in use and %.1f free; "
                  "shader compiler %.1f; GL driver %.1f; other files %.1f; shared %.1f; the most so far %.1f)",
                  mb(b.resident), mb(b.anonymous), mb(b.heapInUse), mb(b.heapFree), mb(b.compiler), mb(b.driver), mb(b.files),
                  mb(b.shared), mb(b.peak));
    return text;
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
    // The sizes are unsigned, so if the process grew meanwhile, a plain subtraction would wrap
    // round to a huge number.
    return before > after ? before - after : 0;
#else
    return 0;
#endif
}

}  // namespace st
