// Reading and writing the settings store: each type round-trips exactly (also after reopening),
// defaults for missing keys and other types, case-sensitive keys, replacing a key's type,
// deletions, the write observer, and writes that meet a locked file.
#include "engine/platform/SettingsStore.h"

#include "helpers/settings_temp_dir.h"
#include "helpers/settings_write_lock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace st {
namespace {

using test::SettingsTempDir;
using test::WriteLockHolder;

// gtest builds a new fixture object for each test, so each one starts with its own directory and
// an empty store. A test calls reopen() when it wants to see what really reached the file.
class SettingsValues : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }
    void reopen() {
        // The old store must be closed before the new one opens, otherwise two would be open on
        // the file for a moment. The checks after it make each reopening prove that the file was
        // accepted without complaint and is still in use.
        store.reset();
        std::string warning;
        store = SettingsStore::open(dir.file(), &warning);
        ASSERT_TRUE(store);
        ASSERT_EQ(warning, "");
        ASSERT_TRUE(store->persistent());
    }
    // The storage class SQLite holds for a key's value ("integer", "real", "text", "null").
    std::string storedClass(const std::string& key) {
        sqlite3* db = nullptr;
        // A second, read-only connection beside the open store; it sees committed data only, so it
        // tells what the file holds and not what the store answers.
        sqlite3_open_v2(dir.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT typeof(value) FROM settings WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // into the string first. A key without a row gives "missing".
        std::string result = sqlite3_step(stmt) == SQLITE_ROW
                                 ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                                 : "missing";
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }

    // Declared before the store, so it is destroyed after it: the store closes while its directory
    // object still exists.
    SettingsTempDir dir;
    std::unique_ptr<SettingsStore> store;
};

// Any NaN counts as equal to any other, whatever its bits. All other values must match bit for
// bit, since == would take -0 for +0.
bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // tells -0 from +0
}

TEST_F(SettingsValues, EachTypeRoundTripsExactlyBeforeAndAfterReopening) {
    const std::vector<int> ints = {0, 1, -1, 250, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // 16777217 is 2^24 + 1, which a float cannot hold, so the value stored is 16777216. NaN must
    // stay last, as the storage checks at the end of the test treat the last entry apart.
    const std::vector<float> floats = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 3.0f, -2.5e-7f, 16777217.0f,
                                       std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // The length in the fourth string keeps the NUL and the 'b' after it. The quote and the SQL in
    // the fifth must come back as plain text.
    const std::vector<std::string> strings = {"", "Coockie", "Größe – 巨人 🦶", std::string("a\0b", 3),
                                              "'); DROP TABLE settings; --", std::string(100000, 'x')};
    auto key = [](const char* kind, size_t i) { return std::string(kind) + std::to_string(i); };
    for (size_t i = 0; i < ints.size(); ++i) ASSERT_TRUE(store->setInt(key("i", i), ints[i]));
    for (size_t i = 0; i < floats.size(); ++i) ASSERT_TRUE(store->setFloat(key("f", i), floats[i]));
    for (size_t i = 0; i < strings.size(); ++i) ASSERT_TRUE(store->setString(key("s", i), strings[i]));

    // The first pass reads through the store that wrote, the second through a new one. The
    // defaults 42 and "?" occur in none of the lists, so a lost key cannot pass for a stored
    // value.
    for (bool reopened : {false, true}) {
        if (reopened) reopen();
        SCOPED_TRACE(reopened ? "after reopening" : "same store");
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->getInt(key("i", i), 42), ints[i]) << i;
        for (size_t i = 0; i < floats.size(); ++i) {
            float got = store->getFloat(key("f", i), 42.0f);
            EXPECT_TRUE(sameFloat(got, floats[i])) << i << ": wrote " << floats[i] << ", read " << got;
        }
        for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(store->getString(key("s", i), "?"), strings[i]) << i;
    }
    // Floats are kept as SQLite reals (NaN, which SQLite cannot hold as a real, as null).
    for (size_t i = 0; i + 1 < floats.size(); ++i) EXPECT_EQ(storedClass(key("f", i)), "real") << i;
    EXPECT_EQ(storedClass(key("f", floats.size() - 1)), "null");
    EXPECT_EQ(storedClass("i1"), "integer");
    EXPECT_EQ(storedClass("s1"), "text");
}

TEST_F(SettingsValues, MissingKeysAndOtherTypesReadAsTheDefault) {
    store->setInt("asInt", 7);
    store->setFloat("asFloat", 7.5f);
    store->setString("asString", "seven");
    struct Case {
        const char* key;
        bool intReads, floatReads, stringReads;
    };
    const Case cases[] = {
        {"missing", false, false, false},
        {"asInt", true, false, false},
        {"asFloat", false, true, false},
        {"asString", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each getter accepts its own type only and converts nothing: the integer 7 read as a
        // float gives -3.25, not 7.0.
        EXPECT_EQ(store->getInt(c.key, -3), c.intReads ? 7 : -3);
        EXPECT_EQ(store->getFloat(c.key, -3.25f), c.floatReads ? 7.5f : -3.25f);
        EXPECT_EQ(store->getString(c.key, "default"), c.stringReads ? "seven" : "default");
        EXPECT_EQ(store->hasKey(c.key), std::string(c.key) != "missing");
    }
    // A string of digits is still a string.
    store->setString("digits", "12");
    EXPECT_EQ(store->getInt("digits", 0), 0);
    EXPECT_EQ(store->getFloat("digits", 0.0f), 0.0f);
}

TEST_F(SettingsValues, KeysAreCaseSensitive) {
    store->setInt("Coins", 1);
    store->setInt("coins", 2);
    store->setString("COINS", "three");
    EXPECT_EQ(store->getInt("Coins", 0), 1);
    EXPECT_EQ(store->getInt("coins", 0), 2);
    EXPECT_EQ(store->getString("COINS", ""), "three");
    // A spelling that was never written must not match any of the three that were; the deletion
    // below likewise removes "coins" and leaves "Coins" alone.
    EXPECT_FALSE(store->hasKey("cOins"));
    store->deleteKey("coins");
    EXPECT_EQ(store->getInt("Coins", 0), 1);
    EXPECT_FALSE(store->hasKey("coins"));
}

TEST_F(SettingsValues, WritingAnotherTypeReplacesTheKey) {
    store->setInt("level", 5);
    store->setString("level", "five");
    // A key has one value whatever its type: the string took the place of the 5, so the integer
    // getter falls back to its default.
    EXPECT_EQ(store->getInt("level", -1), -1);
    EXPECT_EQ(store->getString("level", ""), "five");
    store->setFloat("level", 5.5f);
    reopen();
    EXPECT_EQ(store->getString("level", "none"), "none");
    EXPECT_EQ(store->getFloat("level", 0.0f), 5.5f);
    store->setInt("level", 6);
    EXPECT_EQ(store->getInt("level", 0), 6);
    EXPECT_EQ(store->getFloat("level", -1.0f), -1.0f);
}

TEST_F(SettingsValues, DeleteKeyAndDeleteAll) {
    store->setInt("a", 1);
    store->setFloat("b", 2.0f);
    store->setString("c", "3");
    EXPECT_TRUE(store->deleteKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store->deleteKey("never-written"));
    reopen();
    EXPECT_TRUE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_EQ(store->getFloat("b", 9.0f), 9.0f);
    EXPECT_EQ(store->getString("c", ""), "3");
    EXPECT_TRUE(store->deleteAll());
    reopen();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->hasKey(key)) << key;
    store->setInt("a", 4);  // the store still works after emptying it
    EXPECT_EQ(store->getInt("a", 0), 4);
}

TEST_F(SettingsValues, ObserverSeesEveryCommittedWriteInOrder) {
    std::vector<std::string> events;
    // The observer keeps a reference to the local vector, while the store belongs to the fixture
    // and lives longer, so nothing may be written after the test body has ended.
    store->setWriteObserver([&](const std::string& key, const std::string& kind, const std::string& value) {
        events.push_back(kind + " " + key + "=" + value);
    });
    store->setInt("Coins", -12);
    store->setFloat("volume", 0.1f);
    store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->setString("name", "Big Foot");
    store->deleteKey("Coins");
    store->deleteAll();
    // The float is reported as the short text 0.1, not as 0.100000001. deleteAll passes an empty
    // key and value, which leaves "deleteAll =".
    EXPECT_EQ(events, (std::vector<std::string>{"int Coins=-12", "float volume=0.1", "float nan=nan",
                                                "string name=Big Foot", "delete Coins=", "deleteAll ="}));
}

TEST_F(SettingsValues, WriteWaitsForABriefLockAndFailsCleanlyOnALongOne) {
    store->setInt("Coins", 1);
    std::vector<std::string> events;
    // Set after the first write, so that one is not among the events.
    store->setWriteObserver([&](const std::string& key, const std::string& kind, const std::string&) {
        events.push_back(kind + " " + key);
    });
    {
        WriteLockHolder holder(dir.file());
        ASSERT_TRUE(holder.locked);
        // setInt blocks this thread while it waits, so the lock has to be released from another
        // one. The write succeeds only if the store is willing to wait longer than 300 ms.
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            holder.release();
        });
        EXPECT_TRUE(store->setInt("Coins", 2)) << store->lastError();
        releaser.join();
    }
    {
        WriteLockHolder holder(dir.file());
        ASSERT_TRUE(holder.locked);
        // Nobody releases this lock, so the store gives up after its waiting time and reports the
        // failure. Reading still works meanwhile and shows the 2 from before.
        EXPECT_FALSE(store->setInt("Coins", 3));
        EXPECT_NE(store->lastError(), "");
        EXPECT_EQ(store->getInt("Coins", 0), 2);
    }
    // Of the two attempts since the observer was set, only the committed one was reported.
    EXPECT_EQ(events, std::vector<std::string>{"int Coins"});
    EXPECT_TRUE(store->setInt("Coins", 4));  // works again once the lock is gone
    reopen();
    EXPECT_EQ(store->getInt("Coins", 0), 4);
}

TEST(SettingsInMemory, WorksAndIsNotPersistent) {
    auto store = SettingsStore::openInMemory();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->persistent());
    store->setString("k", "v");
    EXPECT_EQ(store->getString("k", ""), "v");
    // Each in-memory store is separate: the second one, opened while the first still holds "k",
    // does not see it.
    EXPECT_EQ(SettingsStore::openInMemory()->getString("k", "fresh"), "fresh");
}

}  // namespace
}  // namespace st
