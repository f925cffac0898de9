// Runs a piece of code in a forked child process (no exec) and collects its exit code. The child
// never returns into the test framework: it leaves through _exit with the code the body returns
// (99 if it throws).
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <stdexcept>

namespace st::test {

inline pid_t forkChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    return pid;
}

struct ChildEnd {
    bool exited = false;  // left through exit; `code` holds its exit code
    int code = -1;
    int signal = 0;       // killed by this signal
};

inline ChildEnd waitForChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    ChildEnd end;
    if (WIFEXITED(status)) {
        end.exited = true;
        end.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}

}  // namespace st::test
