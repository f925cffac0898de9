// Where the game keeps its files between runs: $XDG_DATA_HOME/stomptown when that is an absolute
// path, else ~/.local/share/stomptown. The program may override it with --data-dir.
#pragma once

#include <filesystem>

namespace st {

inline constexpr const char* kSettingsFileName = "settings.sqlite";

// The rule applied to given environment values (nullptr: unset). An empty or relative value
// counts as unset; returns an empty path when neither value is usable.
std::filesystem::path dataDirFor(const char* xdgDataHome, const char* home);

// The rule applied to this process's environment; when HOME is unusable the account's home
// directory from the user database is used, and as a last resort "stomptown" in the working
// directory.
std::filesystem::path defaultDataDir();

// The settings file inside a data directory.
std::filesystem::path settingsFileIn(const std::filesystem::path& dataDir);

}  // namespace st
