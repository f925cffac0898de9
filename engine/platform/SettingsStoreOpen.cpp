// Opening the settings store: the file is made private, judged, moved aside when it is not a
// readable store, and replaced by an in-memory store when it cannot be used at all.
#include "engine/platform/SettingsStore.h"

#include "engine/platform/SettingsStoreFiles.h"
#include "engine/platform/SettingsStoreSchema.h"

#include <sqlite3.h>

namespace st {

namespace {

namespace files = settings_files;
namespace schema = settings_schema;

// Long enough to ride out another process's write (one fsync), short enough not to hang startup.
constexpr int kBusyTimeoutMs = 2000;

struct Attempt {
    sqlite3* db = nullptr;  // set when ready
    schema::Outcome outcome;
};

Attempt openAndJudge(const std::filesystem::path& file, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        Attempt failed{nullptr, {schema::Verdict::Unusable, std::string("opening: ") +
                                                                 (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))}};
        sqlite3_close_v2(db);
        return failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    schema::Outcome outcome = schema::prepare(db);
    if (outcome.verdict != schema::Verdict::Ready) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    return {db, outcome};
}

// The file as a SQLite URI: "file://" and its absolute path with every byte but letters, digits,
// "-._~" and "/" written as %XX, so that "?", "#" and "%" in a folder's name stand for
// themselves instead of starting the query, the fragment or an escape.
std::string fileUri(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    const std::string path = (ec ? file : full).string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char ch : path) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/';
        if (plain) {
            uri.push_back(static_cast<char>(ch));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[ch >> 4]);
            uri.push_back(kHex[ch & 15]);
        }
    }
    return uri;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
    Attempt attempt = openAndJudge(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
    std::string error;
    if (attempt.db == nullptr) return nullptr;  // only when memory itself is short
    return adopt(attempt.db, {}, error);
}

std::unique_ptr<SettingsStore> SettingsStore::openMemoryCopy(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<SettingsStore> copy = openInMemory();
    if (!copy) {
        error = "no memory for a store";
        return nullptr;
    }
    // Read-only first; in a folder where not even the shared-memory index can be made, as an
    // immutable file (its last writer closed it cleanly, so the log holds nothing).
    const std::string uri = fileUri(file) + "?immutable=1";
    for (auto [name, flags] : {std::pair{file.string(), SQLITE_OPEN_READONLY},
                               std::pair{uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
        sqlite3* src = nullptr;
        if (sqlite3_open_v2(name.c_str(), &src, flags, nullptr) != SQLITE_OK) {
            error = src ? sqlite3_errmsg(src) : "cannot open";
            sqlite3_close_v2(src);
            continue;
        }
        sqlite3_busy_timeout(src, kBusyTimeoutMs);
        sqlite3_stmt* rows = nullptr;
        int rc = sqlite3_prepare_v2(src, "SELECT key, type, value FROM settings", -1, &rows, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
            sqlite3_stmt* put = copy->upsert_;
            sqlite3_bind_value(put, 1, sqlite3_column_value(rows, 0));
            sqlite3_bind_value(put, 2, sqlite3_column_value(rows, 1));
            sqlite3_bind_value(put, 3, sqlite3_column_value(rows, 2));
            rc = sqlite3_step(put) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
            sqlite3_reset(put);
            sqlite3_clear_bindings(put);
        }
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(src);
        sqlite3_finalize(rows);
        sqlite3_close_v2(src);
        if (rc == SQLITE_DONE) return copy;
        copy->deleteAll();
    }
    return nullptr;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, std::string* warning) {
    std::string notes;  // what happened on the way, for the warning
    auto inMemory = [&](const std::string& why) {
        if (warning)
            *warning = notes + "Settings store " + file.string() + " cannot be used (" + why +
                       "); settings will not be kept after this run.";
        return openInMemory();
    };

    // A file that can be read but not written: its settings are kept for this run, in memory.
    auto readOnly = [&](const std::string& why) {
        std::string copyError;
        std::unique_ptr<SettingsStore> copy = openMemoryCopy(file, copyError);
        if (!copy) return inMemory(why);
        if (warning)
            *warning = notes + "Settings store " + file.string() + " cannot be written (" + why +
                       "); its settings were read, and changes will not be kept after this run.";
        return copy;
    };

    std::string error;
    if (!files::ensurePrivateDirectory(file.parent_path(), error)) return inMemory(error);

    // The second round opens the fresh file that replaced a bad one.
    for (int round = 0; round < 2; ++round) {
        if (!files::ensurePrivateFile(file, error)) return inMemory(error);

        schema::Outcome outcome{schema::Verdict::Corrupt, {}};
        Attempt attempt;
        // Garbage is recognised without SQLite, which would otherwise discard the side files we
        // keep with it.
        files::Header header = files::inspectHeader(file, error);
        if (header == files::Header::Unreadable) return inMemory(error);
        if (header == files::Header::NotSqlite) {
            outcome.detail = error;
        } else {
            // No CREATE flag: the file exists, made private above, and must not be made anew by SQLite.
            attempt = openAndJudge(file, SQLITE_OPEN_READWRITE);
            outcome = attempt.outcome;
        }

        if (outcome.verdict == schema::Verdict::Ready && sqlite3_db_readonly(attempt.db, "main") == 1) {
            // SQLite opens a file it may not write read-only without a word.
            sqlite3_close_v2(attempt.db);
            return readOnly("the file is read-only");
        }
        if (outcome.verdict == schema::Verdict::Newer) return readOnly(outcome.detail);
        if (outcome.verdict == schema::Verdict::Ready) {
            std::unique_ptr<SettingsStore> store = adopt(attempt.db, file, error);
            if (!store) return inMemory(error);
            if (warning) *warning = notes;
            return store;
        }
        if (outcome.verdict == schema::Verdict::Unusable && header == files::Header::SqliteMagic && round == 0)
            return readOnly(outcome.detail);
        if (outcome.verdict == schema::Verdict::Unusable || round == 1) return inMemory(outcome.detail);

        std::optional<std::filesystem::path> aside = files::moveAside(file, error);
        if (!aside) return inMemory(outcome.detail + "; " + error);
        notes = "Settings file " + file.string() + " was not a readable settings store (" + outcome.detail +
                "); it was moved to " + aside->string() + " and settings start empty.";
    }
    return inMemory("unreachable");
}

}  // namespace st
