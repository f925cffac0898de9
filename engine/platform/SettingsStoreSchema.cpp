#include "engine/platform/SettingsStoreSchema.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace st::settings_schema {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int','float','string')),"
    " value"  // no declared type: integers, reals and texts are kept exactly as bound
    ") WITHOUT ROWID";

Verdict verdictFor(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return Verdict::Corrupt;
        default: return Verdict::Unusable;
    }
}

Outcome failure(sqlite3* db, int rc, const std::string& during) {
    return {verdictFor(rc), during + ": " + sqlite3_errmsg(db)};
}

// Runs a statement and hands each row's columns, as text, to `row`. Returns the SQLite result.
template <class OnRow>
int query(sqlite3* db, const char* sql, OnRow row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> columns;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            columns.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        row(columns);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int queryInt(sqlite3* db, const char* sql, long long& out) {
    return query(db, sql, [&](const std::vector<std::string>& c) { out = std::stoll(c.at(0)); });
}

// Our layout is exactly the one table with columns key (the primary key), type, value.
bool hasOurColumns(sqlite3* db, int& rc) {
    std::vector<std::string> names;
    bool keyIsPrimary = false;
    rc = query(db, "PRAGMA table_info(settings)", [&](const std::vector<std::string>& c) {
        names.push_back(c.at(1));
        if (c.at(1) == "key") keyIsPrimary = c.at(5) == "1";
    });
    return rc == SQLITE_OK && names == std::vector<std::string>{"key", "type", "value"} && keyIsPrimary;
}

}  // namespace

Outcome prepare(sqlite3* db) {
    // Look before changing anything: a foreign database must leave here as it came.
    std::vector<std::string> objects;
    int rc = query(db, "SELECT type || ' ' || name FROM sqlite_schema",
                   [&](const std::vector<std::string>& c) { objects.push_back(c.at(0)); });
    if (rc != SQLITE_OK) return failure(db, rc, "reading the schema");
    long long applicationId = 0, version = 0;
    if ((rc = queryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK)
        return failure(db, rc, "reading the application id");
    if ((rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK)
        return failure(db, rc, "reading the layout version");

    bool fresh = objects.empty() && applicationId == 0 && version == 0;
    if (!fresh) {
        if (applicationId != kApplicationId)
            return {Verdict::Foreign, "an SQLite database of another program (application id " +
                                          std::to_string(applicationId) + ")"};
        if (version > kLayoutVersion)
            return {Verdict::Newer, "written by a newer version of the game (settings layout version " +
                                        std::to_string(version) + ")"};
        if (version != kLayoutVersion)
            return {Verdict::Foreign, "unknown settings layout version " + std::to_string(version)};
        if (objects != std::vector<std::string>{"table settings"} || !hasOurColumns(db, rc)) {
            if (rc != SQLITE_OK) return failure(db, rc, "reading the table layout");
            return {Verdict::Foreign, "an SQLite database without the settings table layout"};
        }
        std::string check;
        rc = query(db, "PRAGMA quick_check(1)", [&](const std::vector<std::string>& c) { check = c.at(0); });
        if (rc != SQLITE_OK) return failure(db, rc, "checking the database");
        if (check != "ok") return {Verdict::Corrupt, "damaged database: " + check};
    }

    // WAL with synchronous=FULL: the write-ahead log is synced on every commit, so a write is on
    // disk, power cut included, when its call returns, at the cost of one fsync per write (the
    // rollback journal would need several: journal, directory, database). A killed writer leaves
    // a log that the next opener replays up to its last whole commit. Readers never wait for a
    // writer. In-memory databases answer "memory", which is fine.
    std::string mode;
    rc = query(db, "PRAGMA journal_mode=WAL", [&](const std::vector<std::string>& c) { mode = c.at(0); });
    if (rc != SQLITE_OK) return failure(db, rc, "switching to write-ahead logging");
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failure(db, rc, "setting synchronous writes");

    if (fresh) {
        // IF NOT EXISTS and the immediate transaction let two processes create it at once.
        const std::string create = "BEGIN IMMEDIATE;"
                                   "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
                                   "PRAGMA user_version=" + std::to_string(kLayoutVersion) + ";" +
                                   kCreateTable + ";COMMIT;";
        if ((rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            Outcome out = failure(db, rc, "creating the settings table");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return out;
        }
    }
    return {Verdict::Ready, {}};
}

}  // namespace st::settings_schema
