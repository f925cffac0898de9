#include "engine/client/PrivateDisplay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace st {

namespace {

bool displayTaken(int n) {
    const std::string s = std::to_string(n);
    return std::filesystem::exists("/tmp/.X11-unix/X" + s) || std::filesystem::exists("/tmp/.X" + s + "-lock");
}

}  // namespace

std::unique_ptr<PrivateDisplay> PrivateDisplay::start(int width, int height, std::string& error) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // A display number nobody holds, from the process id; another try when a neighbour started
    // at the same moment took it.
    int n = 100 + static_cast<int>(::getpid() % 800);
    for (int attempt = 0; attempt < 5; ++attempt, ++n) {
        while (displayTaken(n)) ++n;
        std::string display(1, ':');
        display += std::to_string(n);
        std::vector<std::string> args = {"Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            error = "cannot start Xvfb (scripts/setup installs it)";
            return nullptr;
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        bool alive = true;
        for (int i = 0; i < 200 && alive && !std::filesystem::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            int status = 0;
            alive = ::waitpid(pid, &status, WNOHANG) == 0;
        }
        // Ours only if our server is still running once the socket is there.
        int status = 0;
        if (alive && ::waitpid(pid, &status, WNOHANG) == 0 && std::filesystem::exists(socket)) {
            std::unique_ptr<PrivateDisplay> d(new PrivateDisplay());
            d->pid_ = pid;
            d->name_ = display;
            ::setenv("DISPLAY", display.c_str(), 1);
            ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            return d;
        }
        if (alive) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
        }
    }
    error = "Xvfb did not come up";
    return nullptr;
}

PrivateDisplay::~PrivateDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

}  // namespace st
