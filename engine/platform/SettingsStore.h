// The game's persistent settings: integers, floats and strings by key, kept in one SQLite file.
// Every write is its own transaction and is on disk when the call returns. One thread uses a store.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace st {

// A float as the write observer prints it: the shortest text that reads back as the same float.
std::string floatText(float value);

class SettingsStore {
public:
    // Called after each write that committed: kind is "int", "float", "string", "delete" or
    // "deleteAll"; valueText is the value as text ("" for the deletions, and key too for
    // deleteAll). Floats print in their shortest exact form.
    using WriteObserver =
        std::function<void(const std::string& key, const std::string& kind, const std::string& valueText)>;

    // Opens the store in `file`, creating the file (mode 0600) and its directory (0700) if
    // missing. Never throws for a bad file: a corrupt or foreign file is moved aside to
    // "<file>.corrupt-<N>" and the store starts empty; when the file cannot be used at all
    // (unwritable directory, locked by another process) the store lives in memory for this run.
    // When the file can be read but not written (a read-only file or folder, or a store written
    // by a newer version of the game, which is never moved aside), its settings are copied into
    // an in-memory store for this run. Either way `*warning` says what happened, once; it is
    // cleared when all went well.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, std::string* warning = nullptr);
    // A store that keeps nothing beyond its own lifetime.
    static std::unique_ptr<SettingsStore> openInMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Keys are case-sensitive. A missing key, or one holding another type, reads as `def`.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, std::string def = {}) const;
    bool hasKey(const std::string& key) const;

    // Writing a key replaces whatever it held, of any type. Each returns true once committed; on
    // failure the store keeps its previous contents and lastError() says why.
    bool setInt(const std::string& key, int value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);
    // Deleting a missing key is a successful write that changes nothing.
    bool deleteKey(const std::string& key);
    bool deleteAll();

    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    // The file behind the store; empty when it lives in memory.
    const std::filesystem::path& file() const { return file_; }
    bool persistent() const { return !file_.empty(); }
    const std::string& lastError() const { return lastError_; }

private:
    SettingsStore(sqlite3* db, std::filesystem::path file);
    // Takes a connection whose layout is ready; null (connection closed) if its statements fail.
    // An in-memory store holding every setting of `file`, read without writing to it.
    static std::unique_ptr<SettingsStore> openMemoryCopy(const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<SettingsStore> adopt(sqlite3* db, std::filesystem::path file, std::string& error);
    bool prepareStatements();
    // Positions the lookup statement on `key`'s row if it holds `kind`; the caller resets it.
    bool find(const std::string& key, const char* kind) const;
    bool write(const std::string& key, const char* kind, const std::function<int(sqlite3_stmt*)>& bindValue,
               const std::string& valueText);
    bool run(sqlite3_stmt* stmt, const std::string& key, const char* kind);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* lookup_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteEvery_ = nullptr;
    std::filesystem::path file_;
    WriteObserver observer_;
    mutable std::string lastError_;
};

}  // namespace st
