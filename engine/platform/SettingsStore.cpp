/*
 * Runs each settings operation on one SQLite connection, using four statements prepared once and
 * reused. A row stores its type name beside its value; reads check both and return the caller's
 * default on a mismatch. Writes bind, step once and notify the observer only after success. Every
 * operation resets its statement on leaving, so none keeps a transaction open or passes bindings
 * to the next. Failures leave their text in lastError_, which a later success does not clear.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/platform/SettingsStoreSchema.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace st {

namespace {

constexpr const char* kLookup = "SELECT type, value FROM settings WHERE key = ?1";
// Type and value are replaced together, so a row never pairs a new value with the old type name.
constexpr const char* kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteEvery = "DELETE FROM settings";

// Leaves a kept statement ready for its next use, whatever path the caller leaves by.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        // Also ends the read transaction a lookup opened. Left open, it would pin an old snapshot
        // and hide commits made by another connection.
        sqlite3_reset(stmt);
        // A reset alone keeps the bindings, so the previous key and value would remain bound.
        sqlite3_clear_bindings(stmt);
    }
};

int bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // The explicit length preserves zero bytes inside the text; SQLITE_TRANSIENT makes SQLite take
    // its own copy, so the string need not outlive the call.
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string floatText(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built up to result.ptr. The float 0.1f
    // gives "0.1", not the longer digits of its double value.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

SettingsStore::SettingsStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

SettingsStore::~SettingsStore() {
    // Finalizing a null statement does nothing, so this also serves a store whose preparation
    // stopped halfway. Statements go first, because sqlite3_close_v2 defers the real close while
    // any remain.
    for (sqlite3_stmt* stmt : {lookup_, upsert_, deleteOne_, deleteEvery_}) sqlite3_finalize(stmt);
    // The last connection to close folds the log back into the file and removes it.
    sqlite3_close_v2(db_);
}

std::unique_ptr<SettingsStore> SettingsStore::adopt(sqlite3* db, std::filesystem::path file, std::string& error) {
    // From here the store owns db, so every return path closes it or hands it on.
    std::unique_ptr<SettingsStore> store(new SettingsStore(db, std::move(file)));
    if (!store->prepareStatements()) {
        error = store->lastError_;
        return nullptr;  // the destructor closes the connection
    }
    return store;
}

bool SettingsStore::prepareStatements() {
    for (auto [sql, stmt] : {std::pair{kLookup, &lookup_}, std::pair{kUpsert, &upsert_},
                             std::pair{kDeleteOne, &deleteOne_}, std::pair{kDeleteEvery, &deleteEvery_}}) {
        // Writes the handle into the member through stmt. The persistent flag tells SQLite the
        // statement will be kept for a long time.
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
            lastError_ = std::string("preparing a settings statement: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

// Leaves the statement on the matching row so the caller can read column 1. Callers create
// ResetOnExit before calling, which covers the failing paths too.
bool SettingsStore::find(const std::string& key, const char* kind) const {
    if (bindText(lookup_, 1, key) != SQLITE_OK) return false;
    int rc = sqlite3_step(lookup_);
    if (rc != SQLITE_ROW) {
        // SQLITE_DONE just means the key is missing, so it leaves lastError_ alone.
        if (rc != SQLITE_DONE) lastError_ = std::string("reading ") + key + ": " + sqlite3_errmsg(db_);
        return false;
    }
    // hasKey() passes null to accept a row of any type.
    if (kind == nullptr) return true;
    const unsigned char* type = sqlite3_column_text(lookup_, 0);
    return type != nullptr && std::string_view(reinterpret_cast<const char*>(type)) == kind;
}

int SettingsStore::getInt(const std::string& key, int def) const {
    ResetOnExit reset{lookup_};
    // The storage type is checked first because sqlite3_column_int64 converts silently: text "12"
    // would come back as 12.
    if (!find(key, "int") || sqlite3_column_type(lookup_, 1) != SQLITE_INTEGER) return def;
    sqlite3_int64 value = sqlite3_column_int64(lookup_, 1);
    // Column integers are 64-bit. A stored 3000000000 gives def here instead of wrapping to
    // -1294967296.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(value);
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    ResetOnExit reset{lookup_};
    if (!find(key, "float")) return def;
    switch (sqlite3_column_type(lookup_, 1)) {
        // A float widens to a double exactly and narrows back to the same float.
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(lookup_, 1));
        // SQLite stores a NaN as NULL; NULL under "float" is only ever written for one.
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        default: return def;
    }
}

std::string SettingsStore::getString(const std::string& key, std::string def) const {
    ResetOnExit reset{lookup_};
    if (!find(key, "string") || sqlite3_column_type(lookup_, 1) != SQLITE_TEXT) return def;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(lookup_, 1));
    // The length comes from SQLite, so text with embedded zeros survives. The copy is made before
    // ResetOnExit runs, which would invalidate the pointer.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(lookup_, 1)));
}

bool SettingsStore::hasKey(const std::string& key) const {
    ResetOnExit reset{lookup_};
    return find(key, nullptr);
}

bool SettingsStore::setInt(const std::string& key, int value) {
    return write(key, "int", [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); },
                 std::to_string(value));
}

bool SettingsStore::setFloat(const std::string& key, float value) {
    return write(key, "float",
                 [value](sqlite3_stmt* s) {
                     // NaN is bound as NULL explicitly, and getFloat() turns it back into a quiet
                     // NaN, so a particular NaN bit pattern is not preserved.
                     return std::isnan(value) ? sqlite3_bind_null(s, 3)
                                              : sqlite3_bind_double(s, 3, static_cast<double>(value));
                 },
                 floatText(value));
}

bool SettingsStore::setString(const std::string& key, const std::string& value) {
    // Capturing by reference is enough, since write() calls the binder before it returns.
    return write(key, "string", [&value](sqlite3_stmt* s) { return bindText(s, 3, value); }, value);
}

bool SettingsStore::write(const std::string& key, const char* kind,
                          const std::function<int(sqlite3_stmt*)>& bindValue, const std::string& valueText) {
    ResetOnExit reset{upsert_};
    if (bindText(upsert_, 1, key) != SQLITE_OK ||
        sqlite3_bind_text(upsert_, 2, kind, -1, SQLITE_STATIC) != SQLITE_OK || bindValue(upsert_) != SQLITE_OK) {
        lastError_ = std::string("binding ") + key + ": " + sqlite3_errmsg(db_);
        return false;
    }
    if (!run(upsert_, key, kind)) return false;
    if (observer_) observer_(key, kind, valueText);
    return true;
}

bool SettingsStore::deleteKey(const std::string& key) {
    ResetOnExit reset{deleteOne_};
    // A key with no row still ends in SQLITE_DONE, so the observer hears of that deletion as well.
    if (bindText(deleteOne_, 1, key) != SQLITE_OK || !run(deleteOne_, key, "delete")) return false;
    if (observer_) observer_(key, "delete", "");
    return true;
}

bool SettingsStore::deleteAll() {
    ResetOnExit reset{deleteEvery_};
    if (!run(deleteEvery_, "", "deleteAll")) return false;
    if (observer_) observer_("", "deleteAll", "");
    return true;
}

// Outside an explicit transaction each statement commits on its own: when this returns true the
// change is synced to the log.
bool SettingsStore::run(sqlite3_stmt* stmt, const std::string& key, const char* kind) {
    // One step completes these statements, as they return no rows. Any result but SQLITE_DONE,
    // such as a busy database, counts as failure.
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    // Read before the caller's ResetOnExit touches the connection, while the message still belongs
    // to this step.
    lastError_ = std::string("writing ") + kind + " " + key + ": " + sqlite3_errmsg(db_);
    return false;
}

}  // namespace st
