// The filesystem side of opening the settings store: private directories and file, a cheap look at
// the file's header, and moving a bad file aside together with SQLite's side files.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace st::settings_files {

// The files SQLite keeps next to a database; they belong to it and move with it.
inline constexpr std::array<const char*, 3> kSideFileSuffixes = {"-wal", "-journal", "-shm"};

// Creates every missing component of `dir` with mode 0700 (existing ones are left as they are).
bool ensurePrivateDirectory(const std::filesystem::path& dir, std::string& error);

// Creates `file` empty with mode 0600 unless it exists. False (with `error`) when it can neither
// be created nor found as an existing file.
bool ensurePrivateFile(const std::filesystem::path& file, std::string& error);

enum class Header {
    Empty,         // zero bytes: SQLite reads it as an empty database
    SqliteMagic,   // starts like an SQLite 3 database; SQLite itself judges the rest
    NotSqlite,     // anything else
    Unreadable,    // not a regular file, or cannot be read
};
Header inspectHeader(const std::filesystem::path& file, std::string& error);

// Renames `file` to "<name>.corrupt-<N>" (the first N free for it and its side files) and each
// side file present to "<name>.corrupt-<N><suffix>". Returns the new name of the main file.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace st::settings_files
