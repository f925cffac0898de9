// The settings store across processes: what a forked child writes, the parent reads after
// reopening; a child killed with SIGKILL in the middle of writing leaves a store that opens
// cleanly and holds at least everything the child saw committed.
#include "engine/platform/SettingsStore.h"

#include "helpers/settings_child_process.h"
#include "helpers/settings_temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace st {
namespace {

using test::ChildEnd;
using test::forkChild;
using test::SettingsTempDir;
using test::waitForChild;

bool noFileMovedAside(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find("corrupt") != std::string::npos) return false;
    return true;
}

TEST(SettingsProcesses, WhatAChildWritesTheParentReadsAfterReopening) {
    // closeStore false: the child leaves without closing, as a crash would, so its writes are
    // still only in the log when the parent opens the file.
    for (bool closeStore : {true, false}) {
        SCOPED_TRACE(closeStore ? "child closes the store" : "child exits with the store open");
        SettingsTempDir dir;
        {
            auto store = SettingsStore::open(dir.file());
            ASSERT_TRUE(store->setInt("fromParent", 7));
            ASSERT_TRUE(store->setString("replacedByChild", "old"));
        }
        pid_t child = forkChild([&] {
            std::string warning;
            auto store = SettingsStore::open(dir.file(), &warning);
            if (!warning.empty()) return 2;
            if (store->getInt("fromParent", 0) != 7) return 3;
            bool ok = store->setInt("Coins", 1234) && store->setFloat("volume", 0.3f) &&
                      store->setString("replacedByChild", "Giant") && store->deleteKey("fromParent");
            if (!ok) return 4;
            if (!closeStore) _exit(0);
            return 0;
        });
        ChildEnd end = waitForChild(child);
        ASSERT_TRUE(end.exited);
        ASSERT_EQ(end.code, 0);

        std::string warning;
        auto store = SettingsStore::open(dir.file(), &warning);
        EXPECT_EQ(warning, "");
        EXPECT_EQ(store->getInt("Coins", 0), 1234);
        EXPECT_EQ(store->getFloat("volume", 0.0f), 0.3f);
        EXPECT_EQ(store->getString("replacedByChild", ""), "Giant");
        EXPECT_FALSE(store->hasKey("fromParent"));
    }
}

// The child counts up from the stored counter; per step it writes counter, counterText,
// counterHalf and counterCopy in that order, then reports the step through the pipe.
int countUntilKilled(const std::filesystem::path& file, int reportFd) {
    std::string warning;
    auto store = SettingsStore::open(file, &warning);
    if (!warning.empty()) return 2;
    for (int n = store->getInt("counter", 0) + 1;; ++n) {
        bool ok = store->setInt("counter", n) && store->setString("counterText", std::to_string(n)) &&
                  store->setFloat("counterHalf", static_cast<float>(n) * 0.5f) && store->setInt("counterCopy", n);
        if (!ok) return 3;
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 4;
    }
}

TEST(SettingsProcesses, KilledWriterLeavesAConsistentStoreHoldingEveryConfirmedWrite) {
    SettingsTempDir dir;
    struct Round {
        int stepsBeforeKill;  // counted from where the round's child starts
        int extraMicroseconds;
    };
    // Several rounds on the same file, killing early and late, between and inside log checkpoints.
    const Round rounds[] = {{1, 0}, {40, 37}, {260, 0}, {700, 113}, {25, 251}};
    int confirmed = 0;  // the last step any child reported
    for (const Round& round : rounds) {
        SCOPED_TRACE("kill after " + std::to_string(round.stepsBeforeKill) + " steps");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = forkChild([&] {
            close(fds[0]);
            return countUntilKilled(dir.file(), fds[1]);
        });
        close(fds[1]);
        const int start = confirmed;
        int step = 0;
        bool killed = false;
        while (read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) {
            EXPECT_EQ(step, confirmed + 1) << "the child resumed from the wrong counter";
            confirmed = step;
            if (!killed && confirmed - start >= round.stepsBeforeKill) {
                std::this_thread::sleep_for(std::chrono::microseconds(round.extraMicroseconds));
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        ChildEnd end = waitForChild(child);
        ASSERT_TRUE(killed) << "the child stopped on its own with code " << end.code;
        ASSERT_EQ(end.signal, SIGKILL);

        std::string warning;
        auto store = SettingsStore::open(dir.file(), &warning);
        ASSERT_TRUE(store);
        EXPECT_EQ(warning, "");
        EXPECT_TRUE(noFileMovedAside(dir.path()));
        const int counter = store->getInt("counter", -1);
        const int text = std::stoi(store->getString("counterText", "-1"));
        const int half2 = static_cast<int>(store->getFloat("counterHalf", -1.0f) * 2.0f);
        const int copy = store->getInt("counterCopy", -1);
        // Written in this order, each write committed before the next began.
        EXPECT_GE(counter, text);
        EXPECT_GE(text, half2);
        EXPECT_GE(half2, copy);
        // The last step reported was fully written; the one after it at most partly.
        EXPECT_GE(copy, confirmed);
        EXPECT_LE(counter, confirmed + 1);
        // The next child counts on from the stored counter.
        confirmed = counter;
        EXPECT_TRUE(store->setInt("afterKill", counter));
    }
    auto store = SettingsStore::open(dir.file());
    EXPECT_EQ(store->getInt("afterKill", -1), confirmed);
}

}  // namespace
}  // namespace st
