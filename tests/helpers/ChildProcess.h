// Runs a program as a child process, without a shell, and waits for it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace st::test {

// `argv[0]` is the program's path. Standard input is empty; standard output and error go to the
// files given (created or truncated). Returns the exit status, 128 + the signal for a child that
// was killed, or -1 when it could not be started.
int runChild(const std::vector<std::string>& argv, const std::filesystem::path& outPath,
             const std::filesystem::path& errPath);

std::string readWholeFile(const std::filesystem::path& p);

}  // namespace st::test
