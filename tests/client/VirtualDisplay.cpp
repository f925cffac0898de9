// Every client test runs against a private X server (Xvfb) with Mesa's software renderer, started
// once per test program and stopped at its end, so that no test depends on a desktop.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

class VirtualDisplay : public ::testing::Environment {
public:
    void SetUp() override {
        // A display number nobody holds, from the process id.
        int n = 100 + static_cast<int>(::getpid() % 800);
        while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
               std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            ++n;
        std::string display(1, ':');
        display += std::to_string(n);
        std::string program = "Xvfb";
        char* argv[] = {program.data(), const_cast<char*>(display.c_str()), const_cast<char*>("-screen"),
                        const_cast<char*>("0"), const_cast<char*>("1280x720x24"), const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(rc, 0) << "Xvfb is needed for the client tests (scripts/setup installs it)";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not come up on " << display;
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    void TearDown() override {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new VirtualDisplay);

}  // namespace
