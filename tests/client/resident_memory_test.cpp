// Where the resident set lies: a block of the heap that is written shows up as private memory and
// as heap in use, a file read through a mapping shows up as file pages, and the parts add up to
// the whole.
#include "engine/client/ResidentMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace st::test {
namespace {

constexpr size_t kBlock = 48u << 20;
constexpr size_t kSlack = 6u << 20;  // what the test's own allocations and the loader may move

size_t sum(const ResidentBreakdown& b) { return b.anonymous + b.compiler + b.driver + b.files + b.shared; }

TEST(ResidentMemory, TheBreakdownAddsUpAndFollowsWhatIsWrittenAndMapped) {
    const ResidentBreakdown before = residentBreakdown();
    ASSERT_GT(before.resident, 0u);
    EXPECT_EQ(sum(before), before.resident);
    EXPECT_GE(before.peak, before.resident);

    auto block = std::make_unique<unsigned char[]>(kBlock);
    std::memset(block.get(), 1, kBlock);
    const ResidentBreakdown written = residentBreakdown();
    EXPECT_EQ(sum(written), written.resident);
    EXPECT_GE(written.anonymous, before.anonymous + kBlock - kSlack);
    EXPECT_LE(written.anonymous, before.anonymous + kBlock + kSlack);
    // A sanitizer's allocator is not the C library's, and mallinfo2 then says nothing.
    if (written.heapInUse > 0) EXPECT_GE(written.heapInUse, before.heapInUse + kBlock);
    EXPECT_LE(written.files, before.files + kSlack);  // the block is not a file's
    EXPECT_GE(written.peak, written.resident);

    // A file mapped privately and read: its pages are the file's, not private memory.
    const auto path = std::filesystem::temp_directory_path() / ("resident-memory-test-" + std::to_string(getpid()));
    {
        std::ofstream out(path, std::ios::binary);
        const std::string chunk(1 << 20, 'x');
        for (size_t i = 0; i < kBlock / chunk.size(); ++i) out << chunk;
    }
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    void* map = mmap(nullptr, kBlock, PROT_READ, MAP_PRIVATE, fd, 0);
    ASSERT_NE(map, MAP_FAILED);
    unsigned long total = 0;
    for (size_t i = 0; i < kBlock; i += 4096) total += static_cast<const unsigned char*>(map)[i];
    EXPECT_EQ(total, 'x' * (kBlock / 4096));
    const ResidentBreakdown mapped = residentBreakdown();
    EXPECT_EQ(sum(mapped), mapped.resident);
    EXPECT_GE(mapped.files, written.files + kBlock - kSlack);
    EXPECT_LE(mapped.anonymous, written.anonymous + kSlack);
    munmap(map, kBlock);
    close(fd);
    std::filesystem::remove(path);

    const std::string line = describe(mapped);
    EXPECT_EQ(line.rfind("resident ", 0), 0u) << line;
    char unit[8] = {};
    double mb = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "resident %lf %7s", &mb, unit), 2) << line;
    EXPECT_STREQ(unit, "MB");
    EXPECT_NEAR(mb, static_cast<double>(mapped.resident) / (1024.0 * 1024.0), 0.06);
}

}  // namespace
}  // namespace st::test
