#include "helpers/Stomptown.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

extern char** environ;

namespace st::test {

namespace {
std::string readFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
}  // namespace

std::vector<Json> RunResult::events(const std::string& type) const {
    std::vector<Json> out;
    for (const auto& e : trace)
        if (e["type"] == type) out.push_back(e);
    return out;
}

std::vector<Json> RunResult::events(const std::string& type, const std::string& key, const std::string& value) const {
    std::vector<Json> out;
    for (const auto& e : trace)
        if (e["type"] == type && e.contains(key) && e[key].is_string() && e[key] == value) out.push_back(e);
    return out;
}

TempDir::TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("stomptown-test-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(rd()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::filesystem::path TempDir::file(const std::string& name, const std::string& contents) const {
    const auto p = path / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contents;
    return p;
}

RunResult runStomptown(const std::vector<std::string>& args, const TempDir& scratch) {
    static int runNo = 0;
    const std::string tag = std::to_string(++runNo);
    const auto tracePath = scratch.path / ("trace-" + tag + ".jsonl");
    const auto outPath = scratch.path / ("out-" + tag + ".txt");
    const auto errPath = scratch.path / ("err-" + tag + ".txt");

    std::vector<std::string> argv = {STOMPTOWN_BINARY_DIR "/apps/stomptown/stomptown", "--headless", "--trace",
                                     tracePath.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    RunResult r;
    pid_t pid = 0;
    if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    r.traceText = readFile(tracePath);
    std::istringstream lines(r.traceText);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) r.trace.push_back(Json::parse(line));
    return r;
}

}  // namespace st::test
