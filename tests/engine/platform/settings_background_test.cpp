// The world's settings over a store in a file: a write is read back at once and committed by
// the writer thread in order; a write that meets a locked file does not wait for it; a failed
// background write stays readable for the run and is reported; a process killed while writing
// leaves a store that opens cleanly with its writes applied in order up to some point, every
// flushed one included.
#include "engine/platform/Settings.h"

#include "helpers/settings_child_process.h"
#include "helpers/settings_temp_dir.h"
#include "helpers/settings_write_lock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace st {
namespace {

using test::ChildEnd;
using test::forkChild;
using test::SettingsTempDir;
using test::waitForChild;
using test::WriteLockHolder;

std::unique_ptr<SettingsStore> openCleanStore(const SettingsTempDir& dir) {
    std::string warning;
    auto store = SettingsStore::open(dir.file(), &warning);
    EXPECT_EQ(warning, "");
    return store;
}

// What the file itself holds for an integer key (-1 for none), read past every store.
int fileInt(const SettingsTempDir& dir, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(dir.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

TEST(SettingsBackground, WritesReadBackAtOnceAndReachTheFileInOrder) {
    SettingsTempDir dir;
    std::vector<std::string> events;
    {
        Settings s(openCleanStore(dir));
        ASSERT_TRUE(s.writesInBackground());
        s.setWriteObserver([&](const std::string& key, const std::string& kind, const std::string& value) {
            events.push_back(kind + " " + key + "=" + value);
        });
        ASSERT_TRUE(s.setInt("Coins", 10));
        ASSERT_TRUE(s.setString("gone", "x"));
        ASSERT_TRUE(s.setFloat("volume", 0.25f));
        EXPECT_EQ(s.getInt("Coins", 0), 10);
        EXPECT_EQ(s.getFloat("volume", 0.0f), 0.25f);
        EXPECT_EQ(s.getString("gone", ""), "x");
        EXPECT_EQ(s.getString("Coins", "other type"), "other type");
        ASSERT_TRUE(s.deleteKey("gone"));
        EXPECT_FALSE(s.hasKey("gone"));
        ASSERT_TRUE(s.setInt("Coins", 11));  // replaces the queued 10
        EXPECT_EQ(s.getInt("Coins", 0), 11);
        s.flush();
        EXPECT_EQ(fileInt(dir, "Coins"), 11);
        // Everything goes; what is written after it stays.
        ASSERT_TRUE(s.deleteAll());
        ASSERT_TRUE(s.setString("after", "kept"));
        EXPECT_FALSE(s.hasKey("Coins"));
        EXPECT_EQ(s.getFloat("volume", -1.0f), -1.0f);
        EXPECT_EQ(s.getString("after", ""), "kept");
    }  // closing waits for the queue
    auto store = openCleanStore(dir);
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_FALSE(store->hasKey("volume"));
    EXPECT_EQ(store->getString("after", ""), "kept");
    EXPECT_EQ(events, (std::vector<std::string>{"int Coins=10", "string gone=x", "float volume=0.25", "delete gone=",
                                                "int Coins=11", "deleteAll =", "string after=kept"}));
}

TEST(SettingsBackground, AWriteDoesNotWaitForALockedFile) {
    SettingsTempDir dir;
    Settings s(openCleanStore(dir));
    ASSERT_TRUE(s.setInt("Coins", 1));
    s.flush();
    {
        WriteLockHolder holder(dir.file());
        ASSERT_TRUE(holder.locked);
        // The file is locked: the write is accepted and read back while it waits.
        ASSERT_TRUE(s.setInt("Coins", 2));
        EXPECT_EQ(s.getInt("Coins", 0), 2);
        EXPECT_EQ(s.getString("missing", "default"), "default");  // other keys still read the file
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(fileInt(dir, "Coins"), 1) << "committed through a held lock";
    }
    s.flush();
    EXPECT_EQ(fileInt(dir, "Coins"), 2);
    EXPECT_TRUE(s.takeFailures().empty());
}

TEST(SettingsBackground, AFailedWriteStaysReadableForTheRunAndIsReported) {
    SettingsTempDir dir;
    Settings s(openCleanStore(dir));
    ASSERT_TRUE(s.setInt("Coins", 1));
    s.flush();
    {
        WriteLockHolder holder(dir.file());  // held for longer than a write waits
        ASSERT_TRUE(holder.locked);
        ASSERT_TRUE(s.setInt("Coins", 3));
        s.flush();
    }
    const auto failures = s.takeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures.front().find("Coins"), std::string::npos) << failures.front();
    EXPECT_EQ(s.lastError(), failures.front());
    EXPECT_EQ(s.getInt("Coins", 0), 3);
    EXPECT_EQ(fileInt(dir, "Coins"), 1);
    EXPECT_TRUE(s.takeFailures().empty());
    ASSERT_TRUE(s.setInt("Coins", 4));  // works again once the lock is gone
    s.flush();
    EXPECT_EQ(fileInt(dir, "Coins"), 4);
}

TEST(SettingsBackground, InMemoryStoresWriteInTheCall) {
    Settings s(SettingsStore::openInMemory());
    EXPECT_FALSE(s.writesInBackground());
    ASSERT_TRUE(s.setString("k", "v"));
    EXPECT_EQ(s.getString("k", ""), "v");
}

// The child counts up from the stored counter, writing counter, counterText, counterHalf and
// counterCopy per step; every eighth step it flushes and reports the step through the pipe.
int countQueuedUntilKilled(const std::filesystem::path& file, int reportFd) {
    std::string warning;
    auto store = SettingsStore::open(file, &warning);
    if (!warning.empty()) return 2;
    Settings s(std::move(store));
    if (!s.writesInBackground()) return 5;
    for (int n = s.getInt("counter", 0) + 1;; ++n) {
        bool ok = s.setInt("counter", n) && s.setString("counterText", std::to_string(n)) &&
                  s.setFloat("counterHalf", static_cast<float>(n) * 0.5f) && s.setInt("counterCopy", n);
        if (!ok) return 3;
        if (n % 8 != 0) continue;
        s.flush();
        if (!s.takeFailures().empty()) return 6;
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 4;
    }
}

TEST(SettingsBackground, KilledWriterLeavesAConsistentStoreHoldingEveryFlushedWrite) {
    SettingsTempDir dir;
    const int stepsBeforeKill[] = {8, 96, 320, 24};
    int stored = 0;
    for (int steps : stepsBeforeKill) {
        SCOPED_TRACE("kill after " + std::to_string(steps) + " steps");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = forkChild([&] {
            close(fds[0]);
            return countQueuedUntilKilled(dir.file(), fds[1]);
        });
        close(fds[1]);
        int step = 0, flushed = stored;
        bool killed = false;
        while (read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) {
            flushed = step;
            if (!killed && flushed - stored >= steps) {
                kill(child, SIGKILL);  // the writer thread is somewhere in the next steps
                killed = true;
            }
        }
        close(fds[0]);
        ChildEnd end = waitForChild(child);
        ASSERT_TRUE(killed) << "the child stopped on its own with code " << end.code;
        ASSERT_EQ(end.signal, SIGKILL);

        auto store = openCleanStore(dir);
        ASSERT_TRUE(store);
        const int counter = store->getInt("counter", -1);
        const int text = std::stoi(store->getString("counterText", "-1"));
        const int half2 = static_cast<int>(store->getFloat("counterHalf", -1.0f) * 2.0f);
        const int copy = store->getInt("counterCopy", -1);
        EXPECT_GE(counter, text);
        EXPECT_GE(text, half2);
        EXPECT_GE(half2, copy);
        EXPECT_LE(counter - copy, 1) << "the writes of one step reached the file out of order";
        EXPECT_GE(copy, flushed);
        stored = counter;
    }
}

}  // namespace
}  // namespace st
