#include "ProgramRun.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace st::test {

ProgramRun stomptown(std::vector<std::string> args, const std::filesystem::path& dir) {
    args.insert(args.begin(), STOMPTOWN_BINARY_DIR "/apps/stomptown/stomptown");
    args.insert(args.end(), {"--data-dir", dir.string(), "--no-audio"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ProgramRun r;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream f(errPath);
    std::stringstream ss;
    ss << f.rdbuf();
    r.err = ss.str();
    return r;
}

Png::Png(const std::filesystem::path& p) {
    int n = 0;
    if (unsigned char* d = stbi_load(p.c_str(), &w, &h, &n, 3)) {
        px.assign(d, d + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        stbi_image_free(d);
    }
}

}  // namespace st::test
