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

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
    Attempt attempt = openAndJudge(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
    std::string error;
    if (attempt.db == nullptr) return nullptr;  // only when memory itself is short
    return adopt(attempt.db, {}, error);
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, std::string* warning) {
    std::string notes;  // what happened on the way, for the warning
    auto inMemory = [&](const std::string& why) {
        if (warning)
            *warning = notes + "Settings store " + file.string() + " cannot be used (" + why +
                       "); settings will not be kept after this run.";
        return openInMemory();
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

        if (outcome.verdict == schema::Verdict::Ready) {
            std::unique_ptr<SettingsStore> store = adopt(attempt.db, file, error);
            if (!store) return inMemory(error);
            if (warning) *warning = notes;
            return store;
        }
        if (outcome.verdict == schema::Verdict::Unusable || round == 1) return inMemory(outcome.detail);

        std::optional<std::filesystem::path> aside = files::moveAside(file, error);
        if (!aside) return inMemory(outcome.detail + "; " + error);
        notes = "Settings file " + file.string() + " was not a readable settings store (" + outcome.detail +
                "); it was moved to " + aside->string() + " and settings start empty.";
    }
    return inMemory("unreachable");
}

}  // namespace st
