// The world's settings as behaviours reach them: settingsStore(world). Reads and writes answer at
// once; on a store kept in a file the writes are committed, in the order they were made and each
// durably, by a thread of their own, so a write never holds up the frame. Writes go to the trace
// as "store" events.
#pragma once

#include "engine/core/System.h"
#include "engine/platform/SettingsStore.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace st {

class World;

class Settings {
public:
    // Reads go to `store`; when it keeps a file, a second connection to that file is the writer
    // thread's (WAL: the reads never wait for it). Without one the writes are made in the call.
    explicit Settings(std::unique_ptr<SettingsStore> store);
    // Waits for the queued writes, then closes both connections.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // As SettingsStore's: a write is seen by the next read at once, committed or not.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, std::string def = {}) const;
    bool hasKey(const std::string& key) const;

    // True once the write is accepted (queued, or made when there is no writer thread). A
    // background write that fails is kept in memory for this run and reported by
    // takeFailures() and lastError().
    bool setInt(const std::string& key, int value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);
    bool deleteKey(const std::string& key);
    bool deleteAll();

    // Returns once every write made so far is committed (or has failed).
    void flush();
    // The failures of background writes since the last call.
    std::vector<std::string> takeFailures();
    std::string lastError() const;

    // Called on the caller's thread for each accepted write, as SettingsStore's observer.
    void setWriteObserver(SettingsStore::WriteObserver observer) { observer_ = std::move(observer); }
    const std::filesystem::path& file() const { return store_->file(); }
    bool persistent() const { return store_->persistent(); }
    // Whether the writes go through the writer thread.
    bool writesInBackground() const { return writer_ != nullptr; }

private:
    enum class Kind : uint8_t { Int, Float, String, Deleted, DeleteAll };
    struct Value {
        Kind kind = Kind::Deleted;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };
    struct Job {
        uint64_t seq;
        std::string key;
        Value value;
    };
    bool accept(const std::string& key, Value value, const std::string& valueText);
    bool apply(SettingsStore& store, const std::string& key, const Value& value);
    // The queued value of `key`, if a write to it is still queued (or a deleteAll is).
    bool queued(const std::string& key, Value& out) const;
    void writerLoop();

    std::unique_ptr<SettingsStore> store_;   // the reads (and the writes when there is no writer)
    std::unique_ptr<SettingsStore> writer_;  // the writer thread's connection
    SettingsStore::WriteObserver observer_;

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    std::unordered_map<std::string, std::pair<uint64_t, Value>> queuedValues_;
    uint64_t clearedAt_ = 0;  // the sequence number of a queued deleteAll, 0 for none
    uint64_t nextSeq_ = 1;
    uint64_t finishedSeq_ = 0;
    bool stopping_ = false;
    std::vector<std::string> failures_;
    std::string lastError_;
    std::thread thread_;
};

class SettingsService : public System {
public:
    SettingsService(World& world, std::unique_ptr<SettingsStore> store);
    Settings& store() { return settings_; }
    // Background write failures go to the log as errors.
    void endFrame(World& world) override;

private:
    Settings settings_;
};

// Puts `store` into the world (replacing none: call once).
Settings& installSettings(World& world, std::unique_ptr<SettingsStore> store);
// The world's settings, or nullptr when none are installed.
Settings* settingsStore(const World& world);

}  // namespace st
