// The stomptown program run in a window on the test's display, and the PNG screenshots it writes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace st::test {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs stomptown with `args` plus its settings store in `dir` and no audio device; standard
// output and standard error are kept.
ProgramRun stomptown(std::vector<std::string> args, const std::filesystem::path& dir);

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGB
    explicit Png(const std::filesystem::path& p);
    const unsigned char* at(int x, int y) const {
        return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
    }
};

// A test with a scratch folder of its own (settings store, screenshots), removed afterwards.
class ProgramTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("stomptown-program-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace st::test
