// Log lines that tell of a fault in the content's data: bindings and events that reach nobody,
// animator parameters that do not exist, links that stayed empty, cues without a clip.
#pragma once

#include <string>

namespace st::test {

inline bool isDataComplaint(const std::string& logLine) {
    for (const char* word : {"has no receiver", "no parameter", "no state", "is missing", " has no ", "nothing on",
                             "no object at", "the link stays empty", "not in the sound bank"})
        if (logLine.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace st::test
