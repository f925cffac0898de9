#include "engine/client/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace st {

std::unique_ptr<PrivateDisplay> PrivateDisplay::start(int width, int height, std::string& error) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The server takes a free display number itself (through the X lock files, so two test
    // programs starting at the same moment never share one) and writes it to the pipe once it
    // accepts clients.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {  // only the copy on descriptor 3 goes to the server
        error = "cannot make a pipe for Xvfb";
        return nullptr;
    }
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        error = "cannot start Xvfb (scripts/setup installs it)";
        return nullptr;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;  // closed (the server quit), or the whole number
        number += c;
    }
    ::close(fds[0]);
    int status = 0;
    if (!number.empty() && ::waitpid(pid, &status, WNOHANG) == 0) {
        std::unique_ptr<PrivateDisplay> d(new PrivateDisplay());
        d->pid_ = pid;
        d->name_ = ":" + number;
        ::setenv("DISPLAY", d->name_.c_str(), 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        return d;
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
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
