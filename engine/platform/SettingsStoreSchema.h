// Judges whether an open SQLite connection holds the settings store's layout, and readies it for
// use: durability settings, and the table when the database is new.
#pragma once

#include <string>

struct sqlite3;

namespace st::settings_schema {

inline constexpr const char* kTable = "settings";
// Marks the file as ours in the SQLite header ("STMP"), so a foreign database is told apart even
// when it happens to have a table of the same name.
inline constexpr int kApplicationId = 0x53544D50;
inline constexpr int kLayoutVersion = 1;

enum class Verdict {
    Ready,     // our layout (possibly just created); the connection is set up for writes
    Corrupt,   // SQLite cannot read it as a database
    Foreign,   // a readable database that is not a settings store
    Unusable,  // cannot be judged now (locked by another process, I/O error, read-only...)
    Newer,     // our store, in a layout a newer version of the game wrote: read it, change nothing
};

struct Outcome {
    Verdict verdict;
    std::string detail;  // why, for the warning text
};

Outcome prepare(sqlite3* db);

}  // namespace st::settings_schema
