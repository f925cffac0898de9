// Runs the stomptown program headless as a child process and reads back its trace, for
// scenario tests of whole scenes.
#pragma once

#include "engine/core/Trace.h"

#include <filesystem>
#include <string>
#include <vector>

namespace st::test {

struct RunResult {
    int exitCode = -1;
    std::string out;               // standard output
    std::string err;               // standard error
    std::string traceText;         // the trace file's bytes
    std::vector<Json> trace;       // its lines, parsed
    // Events of one type, in order.
    std::vector<Json> events(const std::string& type) const;
    // Events whose type is `type` and whose `key` field equals `value`.
    std::vector<Json> events(const std::string& type, const std::string& key, const std::string& value) const;
};

// A scratch folder removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    std::filesystem::path file(const std::string& name, const std::string& contents) const;
};

// Runs `stomptown --headless --trace <file> args...` and waits for it.
RunResult runStomptown(const std::vector<std::string>& args, const TempDir& scratch);

}  // namespace st::test
