/*
 * Starts the built program as a child whose standard output, standard error and trace each go to a
 * separate file in the caller's scratch folder, then reads the files back into a RunResult. The
 * event filters search the parsed trace, so they find nothing before a run has filled it. The
 * result holds copies and may outlive the folder.
 */
#include "helpers/Stomptown.h"

#include "helpers/ChildProcess.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace st::test {

std::vector<Json> RunResult::events(const std::string& type) const {
    std::vector<Json> out;
    for (const auto& e : trace)
        if (e["type"] == type) out.push_back(e);
    return out;
}

std::vector<Json> RunResult::events(const std::string& type, const std::string& key, const std::string& value) const {
    std::vector<Json> out;
    // The key is checked before it is read, since events of one type need not all carry it; a
    // number never matches, even if its digits equal `value`.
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
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::filesystem::path TempDir::file(const std::string& name, const std::string& contents) const {
    const auto p = path / name;
    std::filesystem::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the contents are written out
    // before a child opens the file.
    std::ofstream(p, std::ios::binary) << contents;
    return p;
}

RunResult runStomptown(const std::vector<std::string>& args, const TempDir& scratch) {
    // Counts across all scratch folders, so several runs in one folder never overwrite each
    // other's files.
    static int runNo = 0;
    const std::string tag = std::to_string(++runNo);
    const auto tracePath = scratch.path / ("trace-" + tag + ".jsonl");
    const auto outPath = scratch.path / ("out-" + tag + ".txt");
    const auto errPath = scratch.path / ("err-" + tag + ".txt");

    std::vector<std::string> argv = {STOMPTOWN_BINARY_DIR "/apps/stomptown/stomptown", "--headless", "--trace",
                                     tracePath.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    RunResult r;
    r.exitCode = runChild(argv, outPath, errPath);
    r.out = readWholeFile(outPath);
    r.err = readWholeFile(errPath);
    r.traceText = readWholeFile(tracePath);
    std::istringstream lines(r.traceText);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) r.trace.push_back(Json::parse(line));
    return r;
}

}  // namespace st::test
