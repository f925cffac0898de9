/*
 * Picks the game's data directory from the environment and then the account's home, taking either
 * only when it is an absolute path, and names the settings file inside it. Nothing here creates a
 * directory.
 */
#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace st {

namespace {

bool usableAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

// The home directory of the account running the process, or empty.
std::filesystem::path accountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero return with found still null means the user has no entry. pw_dir points into buffer,
    // so the path is built as a copy before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return usableAbsolute(found->pw_dir) ? std::filesystem::path(found->pw_dir) : std::filesystem::path();
}

}  // namespace

std::filesystem::path dataDirFor(const char* xdgDataHome, const char* home) {
    if (usableAbsolute(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "stomptown";
    if (usableAbsolute(home)) return std::filesystem::path(home) / ".local" / "share" / "stomptown";
    return {};
}

std::filesystem::path defaultDataDir() {
    std::filesystem::path dir = dataDirFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!dir.empty()) return dir;
    std::filesystem::path home = accountHome();
    // The null first argument makes dataDirFor take its home branch: /home/x gives
    // /home/x/.local/share/stomptown.
    if (!home.empty()) return dataDirFor(nullptr, home.c_str());
    return "stomptown";
}

std::filesystem::path settingsFileIn(const std::filesystem::path& dataDir) {
    return dataDir / kSettingsFileName;
}

}  // namespace st
