#include "engine/client/PrivateDisplay.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

extern char** environ;

namespace st {

namespace {

// The process id in a display's lock file (/tmp/.X<n>-lock, the server's id in ten characters),
// or 0 when there is none.
pid_t lockHolder(int number) {
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = 0;
    return lock >> pid ? static_cast<pid_t>(pid) : 0;
}

// Whether a server listens on the display's socket in the abstract name space, which goes with
// the server that made it (a socket file can outlive its server).
bool listening(int number) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0;
    ::close(fd);
    return ok;
}

void stop(pid_t pid) {
    int status = 0;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
}

enum class Outcome { Up, Taken, Failed };

// Xvfb on display `number`. The server takes the display's lock file first (atomically, so of
// two servers started for one number only one keeps it, and others that pick their number by the
// lock files, as xvfb-run does, keep off it) and quits when it cannot: the display is ours once
// the lock holds our server's id and the server listens.
Outcome tryStart(int number, const std::string& screen, pid_t& pid, std::string& error) {
    const pid_t holder = lockHolder(number);
    if (holder > 0 && ::kill(holder, 0) == 0) return Outcome::Taken;
    std::vector<std::string> args = {"Xvfb", ":" + std::to_string(number), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start Xvfb (scripts/setup installs it)";
        return Outcome::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) != 0) return Outcome::Taken;  // it quit: the number was not free
        if (lockHolder(number) == pid && listening(number)) return Outcome::Up;
        ::usleep(5000);
    }
    stop(pid);
    error = "Xvfb did not come up";
    return Outcome::Failed;
}

}  // namespace

std::unique_ptr<PrivateDisplay> PrivateDisplay::start(int width, int height, std::string& error) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Numbers from a place of this process's own, clear of the low ones desktops use.
    const int first = 300 + static_cast<int>(::getpid() % 500);
    for (int i = 0; i < 40; ++i) {
        const int number = first + i;
        pid_t pid = 0;
        const Outcome o = tryStart(number, screen, pid, error);
        if (o == Outcome::Failed) return nullptr;
        if (o == Outcome::Taken) continue;
        std::unique_ptr<PrivateDisplay> d(new PrivateDisplay());
        d->pid_ = pid;
        d->name_ = ":" + std::to_string(number);
        ::setenv("DISPLAY", d->name_.c_str(), 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        return d;
    }
    error = "no free display number for Xvfb";
    return nullptr;
}

PrivateDisplay::~PrivateDisplay() {
    if (pid_ > 0) stop(pid_);
}

}  // namespace st
