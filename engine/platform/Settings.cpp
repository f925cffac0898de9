/*
 * Gives callers immediate answers while a background thread does the disk writes. An accepted
 * write goes, under one mutex, into both a job queue and a map of pending values; the thread takes
 * jobs in order and commits them through its own connection. Reads ask the pending values first
 * and the read connection second. Sequence numbers link map and queue, so a commit retires only
 * the pending value it wrote. Without a writer connection, writes run directly on the reading
 * store. A world system wraps this, tracing accepted writes and logging background failures.
 */
#include "engine/platform/Settings.h"

#include "engine/core/World.h"

#include <utility>

namespace st {

Settings::Settings(std::unique_ptr<SettingsStore> store) : store_(std::move(store)) {
    if (!store_->persistent()) return;
    std::string warning;
    auto writer = SettingsStore::open(store_->file(), &warning);
    // Only a second connection to the same file will do; anything else and the writes stay here.
    if (!writer || !warning.empty() || !writer->persistent()) return;
    // Set before the thread starts, because writerLoop() dereferences it. It never changes
    // afterwards, which is why other methods test it without the mutex.
    writer_ = std::move(writer);
    thread_ = std::thread([this] { writerLoop(); });
}

Settings::~Settings() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex so the writer cannot miss it between testing its wait condition
        // and going to sleep.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();  // the loop empties the queue before it stops
}

bool Settings::queued(const std::string& key, Value& out) const {
    if (!writer_) return false;
    std::lock_guard lock(mutex_);
    // The key's own entry comes before clearedAt_, since a deleteAll empties the map and any entry
    // found is therefore newer. With deleteAll queued as 4 and setInt("a", 1) as 5, "a" reads 1
    // and every other key reads as deleted.
    if (auto it = queuedValues_.find(key); it != queuedValues_.end()) {
        out = it->second.second;
        return true;
    }
    if (clearedAt_ != 0) {
        out = Value{};
        return true;
    }
    return false;
}

int Settings::getInt(const std::string& key, int def) const {
    Value v;
    // A pending value of another type gives def instead of falling through to the store, whose row
    // is out of date. With 3 stored and setString("n", "x") pending, getInt("n", 7) returns 7.
    if (queued(key, v)) return v.kind == Kind::Int ? v.i : def;
    return store_->getInt(key, def);
}

float Settings::getFloat(const std::string& key, float def) const {
    Value v;
    if (queued(key, v)) return v.kind == Kind::Float ? v.f : def;
    return store_->getFloat(key, def);
}

std::string Settings::getString(const std::string& key, std::string def) const {
    Value v;
    if (queued(key, v)) return v.kind == Kind::String ? v.s : def;
    return store_->getString(key, std::move(def));
}

bool Settings::hasKey(const std::string& key) const {
    Value v;
    if (queued(key, v)) return v.kind != Kind::Deleted;
    return store_->hasKey(key);
}

bool Settings::setInt(const std::string& key, int value) {
    Value v{Kind::Int, value, 0.0f, {}};
    return accept(key, std::move(v), std::to_string(value));
}

bool Settings::setFloat(const std::string& key, float value) {
    Value v{Kind::Float, 0, value, {}};
    return accept(key, std::move(v), floatText(value));
}

bool Settings::setString(const std::string& key, const std::string& value) {
    Value v{Kind::String, 0, 0.0f, value};
    return accept(key, std::move(v), value);
}

// A default Value has kind Deleted, so the pending map holds a marker that hides the stored row
// until the deletion commits.
bool Settings::deleteKey(const std::string& key) { return accept(key, Value{}, ""); }

bool Settings::deleteAll() { return accept("", Value{Kind::DeleteAll, 0, 0.0f, {}}, ""); }

bool Settings::accept(const std::string& key, Value value, const std::string& valueText) {
    // Indexed by Kind, so the order must match the enum.
    static constexpr const char* kinds[] = {"int", "float", "string", "delete", "deleteAll"};
    const char* kind = kinds[static_cast<int>(value.kind)];
    if (!writer_) {
        if (!apply(*store_, key, value)) return false;
    } else {
        {
            // Numbering and queueing share one lock, so jobs_ stays in sequence order; flush()
            // depends on that.
            std::lock_guard lock(mutex_);
            const uint64_t seq = nextSeq_++;
            if (value.kind == Kind::DeleteAll) {
                // Earlier pending values are superseded, but their jobs stay queued and still run
                // before the deleteAll.
                queuedValues_.clear();
                clearedAt_ = seq;
            } else {
                // Copies the value, which the job below then takes by move; swapping the two would
                // store an empty string.
                queuedValues_[key] = {seq, value};
            }
            jobs_.push_back(Job{seq, key, std::move(value)});
        }
        wake_.notify_one();
    }
    // Runs after the mutex is released, so an observer can read settings without deadlocking. A
    // queued write may not be committed yet.
    if (observer_) observer_(key, kind, valueText);
    return true;
}

bool Settings::apply(SettingsStore& store, const std::string& key, const Value& value) {
    switch (value.kind) {
        case Kind::Int: return store.setInt(key, value.i);
        case Kind::Float: return store.setFloat(key, value.f);
        case Kind::String: return store.setString(key, value.s);
        case Kind::Deleted: return store.deleteKey(key);
        case Kind::DeleteAll: return store.deleteAll();
    }
    return false;
}

void Settings::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The commit runs unlocked, so callers can go on reading and queueing while the disk is
        // busy.
        lock.unlock();
        const bool ok = apply(*writer_, job.key, job.value);
        // Fetched before relocking; after construction only this thread uses writer_.
        const std::string error = ok ? std::string() : writer_->lastError();
        lock.lock();
        if (!ok) {
            failures_.push_back(error);
            lastError_ = error;
        }
        // Committed (or failed, and then kept in memory for this run): the reads go to the file
        // again unless a later write is queued.
        if (ok) {
            // Retires a pending value only if its number is still this job's. If "a" is set to 1
            // as job 7 and to 2 as job 8, finishing 7 leaves the entry of 8 in place and "a" keeps
            // reading 2. Erasing after the commit means a read that misses the map finds the new
            // row in the file.
            if (job.value.kind == Kind::DeleteAll) {
                if (clearedAt_ == job.seq) clearedAt_ = 0;
            } else if (auto it = queuedValues_.find(job.key); it != queuedValues_.end() && it->second.first == job.seq) {
                queuedValues_.erase(it);
            }
        }
        // Advances on failure too, otherwise flush() would wait forever after a failed write.
        finishedSeq_ = job.seq;
        done_.notify_all();
    }
}

void Settings::flush() {
    if (!writer_) return;
    std::unique_lock lock(mutex_);
    // The last number handed out; writes queued during the wait are not waited for. With no writes
    // yet this is 0, equal to finishedSeq_, so the call returns at once.
    const uint64_t last = nextSeq_ - 1;
    done_.wait(lock, [&] { return finishedSeq_ >= last; });
}

std::vector<std::string> Settings::takeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

std::string Settings::lastError() const {
    std::lock_guard lock(mutex_);
    // The background error stays after later successful writes; takeFailures() does not clear it.
    return writer_ ? lastError_ : store_->lastError();
}

SettingsService::SettingsService(World& world, std::unique_ptr<SettingsStore> store) : settings_(std::move(store)) {
    Trace& trace = world.trace();
    // Holds the trace by reference, so the trace must outlive these settings.
    settings_.setWriteObserver([&trace](const std::string& key, const std::string& kind, const std::string& value) {
        trace.emit("store", Json{{"key", key}, {"kind", kind}, {"value", value}});
    });
}

void SettingsService::endFrame(World& world) {
    for (const std::string& failure : settings_.takeFailures()) world.log().debugError("settings: " + failure);
}

Settings& installSettings(World& world, std::unique_ptr<SettingsStore> store) {
    return world.addSystem(std::make_unique<SettingsService>(world, std::move(store))).store();
}

Settings* settingsStore(const World& world) {
    auto* s = world.system<SettingsService>();
    return s ? &s->store() : nullptr;
}

}  // namespace st
