// The settings store's file: a corrupt or foreign file is moved aside (side files with it) and
// the store starts empty with a warning; an unusable path gives a working in-memory store; the
// file is private (0600) in private directories (0700); the default data directory's rule.
#include "engine/platform/DataDir.h"
#include "engine/platform/SettingsStore.h"

#include "helpers/settings_temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <random>

namespace st {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::SettingsTempDir;
using test::writeBytes;

// A fixed seed makes the bytes the same on each run, since the standard fixes the output of
// mt19937, so a failing case can be repeated. Each use below has its own seed and so its own
// content.
std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Works through its own connection, so the callers run it while no store is open on the file.
// sqlite3_open creates a missing file, which is how the foreign databases come into being. A
// failed ASSERT leaves this helper only; the calling test goes on.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store holding `rows` keys, closed, so that everything is in the main file.
void writeStore(const fs::path& file, int rows) {
    // The store closes when this function returns, so callers may then edit the file directly.
    // Values differ by row: key0 holds 200 times 'a', key1 200 times 'b', and key26 is back at
    // 'a'.
    auto store = SettingsStore::open(file);
    for (int i = 0; i < rows; ++i) store->setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

// The number comes before the side file's suffix: number 1 with "-wal" gives
// settings.sqlite.corrupt-1-wal. That is the name SQLite itself would look for beside
// settings.sqlite.corrupt-1, so a moved database keeps its log.
fs::path asideName(const fs::path& file, int n, const std::string& suffix = "") {
    return fs::path(file.string() + ".corrupt-" + std::to_string(n) + suffix);
}

// A path that cannot be read gives 0, so a missing file fails a comparison with 0600 or 0700. The
// mask drops the file type but keeps the setuid, setgid and sticky bits, so one of those set by
// mistake shows up too.
unsigned modeOf(const fs::path& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

TEST(SettingsFiles, BadFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool movedAside;
    };
    // The length is given because the magic ends in a NUL, which the constructor without a length
    // would drop, leaving 15 bytes. With 4080 random bytes added, the file has 4096, as many as
    // the plain garbage case.
    const std::string magic("SQLite format 3\0", 16);
    const Case cases[] = {
        {"garbage bytes", [](const fs::path& f) { writeBytes(f, randomBytes(4096, 1)); }, true},
        {"a few bytes of text", [](const fs::path& f) { writeBytes(f, "hello"); }, true},
        {"SQLite magic, then garbage", [&](const fs::path& f) { writeBytes(f, magic + randomBytes(4080, 2)); }, true},
        {"foreign database", [](const fs::path& f) { runSql(f, "CREATE TABLE highscores(name TEXT, score INT);"
                                                                "INSERT INTO highscores VALUES('x', 3);"); },
         true},
        {"foreign table just like ours",  // only the application id tells it apart
         [](const fs::path& f) {
             // No application_id is set here, and SQLite leaves it at 0 in a new database; version
             // and columns alone must not be enough to be accepted.
             runSql(f, "PRAGMA user_version=1;"
                       "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
         },
         true},
        {"our id over another layout",
         [](const fs::path& f) {
             // The reverse of the case above: the id is there, but the columns are name and val
             // instead of key, type and value.
             runSql(f, "PRAGMA application_id=1398033744; PRAGMA user_version=1; CREATE TABLE settings(name, val)");
         },
         true},
        {"our id with an unknown older layout version",
         [](const fs::path& f) {
             // Starts from a real store and changes nothing but the version, so neither the table
             // nor its rows can be the cause of the move. A version that is too high is handled
             // differently, see AStoreOfANewerVersionIsReadAndNeverMovedAside.
             writeStore(f, 1);
             runSql(f, "PRAGMA user_version=0");
         },
         true},
        {"store cut in half",
         [](const fs::path& f) {
             // 300 rows of 200 characters make at least 60000 bytes, so the half that is cut off
             // holds table pages and the header at the front survives.
             writeStore(f, 300);
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         true},
        {"store with a damaged page inside",
         [](const fs::path& f) {
             writeStore(f, 300);
             std::string bytes = readBytes(f);
             // Replaces 4096 bytes by as many others, so the file keeps its length and its header.
             // The damage shows only when the pages in the middle are looked at.
             bytes.replace(bytes.size() / 2, 4096, randomBytes(4096, 6));
             writeBytes(f, bytes);
         },
         true},
        {"empty file", [](const fs::path& f) { writeBytes(f, ""); }, false},
        {"our own store", [](const fs::path& f) { writeStore(f, 3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsTempDir dir;
        c.make(dir.file());
        // Read before the store is opened, because opening may move the file; it is compared later
        // with the copy moved aside.
        const std::string before = readBytes(dir.file());
        std::string warning;
        {
            auto store = SettingsStore::open(dir.file(), &warning);
            ASSERT_TRUE(store);
            EXPECT_TRUE(store->persistent());
            // Several of the bad files began as stores with a key0 as well, so false there shows
            // that nothing was carried over from them. The std::string makes this a comparison of
            // text; two char pointers would be compared by address.
            EXPECT_EQ(store->hasKey("key0"), c.name == std::string("our own store"));
            EXPECT_TRUE(store->setInt("works", 1)) << store->lastError();
        }
        if (c.movedAside) {
            EXPECT_NE(warning.find(asideName(dir.file(), 1).string()), std::string::npos) << warning;
            EXPECT_EQ(readBytes(asideName(dir.file(), 1)), before) << "the old file is kept as it was";
        } else {
            // A file of zero bytes is a valid empty database to SQLite and holds nothing worth
            // keeping, so it is used in place without a warning.
            EXPECT_EQ(warning, "");
            EXPECT_FALSE(fs::exists(asideName(dir.file(), 1)));
        }
        std::string again;
        // The first store was closed at the end of its block. This second opening must be silent
        // and find the value just written, which shows that the replacement is itself a good store
        // on disk.
        auto store = SettingsStore::open(dir.file(), &again);
        EXPECT_EQ(again, "");
        EXPECT_EQ(store->getInt("works", 0), 1);
    }
}

TEST(SettingsFiles, SideFilesMoveWithTheBadFileAndNumbersCountOn) {
    SettingsTempDir dir;
    const fs::path file = dir.file();
    // The three files differ in seed and length, so a side file moved under the wrong name would
    // not match.
    writeBytes(file, randomBytes(2048, 3));
    writeBytes(file.string() + "-wal", randomBytes(1000, 4));
    writeBytes(file.string() + "-journal", randomBytes(700, 5));
    const std::string wal = readBytes(file.string() + "-wal");
    const std::string journal = readBytes(file.string() + "-journal");
    {
        std::string warning;
        auto store = SettingsStore::open(file, &warning);
        EXPECT_NE(warning, "");
        store->setString("first", "after the first bad file");
    }
    EXPECT_EQ(readBytes(asideName(file, 1, "-wal")), wal);
    EXPECT_EQ(readBytes(asideName(file, 1, "-journal")), journal);
    // A journal left under the old name could be taken by SQLite for unfinished work of the new
    // database and be rolled back into it. The same check is not made for "-wal", a name the new
    // store uses itself.
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));

    // The store made after the first move goes bad too: it becomes number 2, number 1 stays.
    writeBytes(file, "not a database either");
    std::string warning;
    auto store = SettingsStore::open(file, &warning);
    // Name 1 is taken by the first bad file, so the next free number is used and no earlier copy
    // is overwritten.
    EXPECT_NE(warning.find(asideName(file, 2).string()), std::string::npos) << warning;
    EXPECT_EQ(readBytes(asideName(file, 2)), "not a database either");
    EXPECT_TRUE(fs::exists(asideName(file, 1)));
    EXPECT_FALSE(store->hasKey("first"));
}

TEST(SettingsFiles, UnusablePathGivesAWorkingStoreInMemory) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> make;  // returns the store's file
    };
    const Case cases[] = {
        {"directory path is a file",
         [](const fs::path& d) {
             // A regular file in the middle of the path makes creating the directories below it
             // fail for root too, which taking away permissions would not do.
             writeBytes(d / "blocker", "x");
             return d / "blocker" / "stomptown" / "settings.sqlite";
         }},
        {"file path is a directory",
         [](const fs::path& d) {
             // The directory has something in it, so it cannot be removed or replaced by a simple
             // delete.
             fs::create_directories(d / "settings.sqlite" / "inside");
             return d / "settings.sqlite";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsTempDir dir;
        const fs::path file = c.make(dir.path());
        std::string warning;
        auto store = SettingsStore::open(file, &warning);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->persistent());
        EXPECT_NE(warning.find("will not be kept"), std::string::npos) << warning;
        EXPECT_TRUE(store->setFloat("volume", 0.5f));
        EXPECT_EQ(store->getFloat("volume", 0.0f), 0.5f);
        EXPECT_FALSE(fs::exists(asideName(file, 1))) << "nothing is moved aside";
    }
    SettingsTempDir dir;
    // The directory case once more, now checking that its content survives. The warning argument
    // is left out, as it is optional, and the returned store is closed at once.
    fs::create_directories(dir.path() / "settings.sqlite" / "inside");
    SettingsStore::open(dir.file());
    EXPECT_TRUE(fs::is_directory(dir.path() / "settings.sqlite" / "inside"));
}

TEST(SettingsFiles, AStoreOfANewerVersionIsReadAndNeverMovedAside) {
    SettingsTempDir dir;
    writeStore(dir.file(), 2);
    runSql(dir.file(), "PRAGMA user_version=7");
    const std::string before = readBytes(dir.file());
    // The second run repeats the first exactly: key1 must read as 200 times 'b' again, although
    // the first run changed it. This shows that the change stayed in memory.
    for (int run = 0; run < 2; ++run) {
        std::string warning;
        auto store = SettingsStore::open(dir.file(), &warning);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->persistent());
        EXPECT_NE(warning.find("newer version of the game"), std::string::npos) << warning;
        EXPECT_NE(warning.find("its settings were read"), std::string::npos) << warning;
        EXPECT_EQ(store->getString("key1"), std::string(200, 'b'));
        EXPECT_TRUE(store->setString("key1", "changed in memory"));
        EXPECT_EQ(store->getString("key1"), "changed in memory");
    }
    EXPECT_FALSE(fs::exists(asideName(dir.file(), 1)));
    EXPECT_EQ(readBytes(dir.file()), before) << "the newer game's file is left as it was";
}

// Runs `body` in a child process as an unprivileged user (root ignores file modes), so that
// read-only files and folders are read-only; `dir` is handed to that user. The child's exit
// status is body's result.
int asUnprivileged(const fs::path& dir, const std::function<int()>& body) {
    constexpr uid_t kNobody = 65534;
    // The results are ignored on purpose: without root the chown is refused, but then the child
    // keeps the current user, who made the files. The "!" is there because a plain cast to void
    // does not silence the unused result warning of GCC.
    for (const auto& e : fs::recursive_directory_iterator(dir)) (void)!chown(e.path().c_str(), kNobody, kNobody);
    (void)!chown(dir.c_str(), kNobody, kNobody);
    const pid_t pid = fork();
    if (pid == 0) {
        // The group has to change first, since after setuid the process no longer has the right to
        // change it. 90 lies outside the codes 0 to 4 that the body below returns.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(90);
        // _exit ends the child without unwinding the stack objects it copied from the test and
        // without running exit handlers, which belong to the parent. The body's own locals are
        // gone by then, because it has returned.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash is kept apart from the body's own codes: signal 11 becomes 111.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(SettingsFiles, AReadOnlyStoreIsReadAndKeptInMemoryWithOneWarning) {
    struct Case {
        const char* name;
        bool folderReadOnly;
        const char* folder;  // the data folder inside the temporary one ("": that one itself)
    };
    // Characters that mean something in a SQLite URI: the read-only folder's second try names
    // the file by one, so they must stand for themselves there.
    const Case cases[] = {{"read-only file in a writable folder", false, ""},
                          {"read-only folder and file", true, ""},
                          {"read-only folder named with ?", true, "data?mode=rwc"},
                          {"read-only folder named with #", true, "data#1"},
                          {"read-only folder named with %", true, "data%41%"},
                          {"read-only folder named with all three and a space", true, "a b?c#d%2"}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.name);
        SettingsTempDir dir;
        // An empty folder name leaves the path at the temporary directory itself. Unescaped in a
        // URI, "data?mode=rwc" would end at "data" and ask for write access, "#" would cut the
        // path off likewise, and "%41" would turn into "A".
        const fs::path folder = dir.path() / c.folder;
        fs::create_directories(folder);
        const fs::path file = folder / kSettingsFileName;
        {
            auto store = SettingsStore::open(file);
            store->setString("leveltoloadz", "Level4");
            store->setInt("unLockCount", 4);
        }
        // The modes are lowered only after the store has been made and closed. 0500 on the folder
        // still allows listing and entering it but no new files, so SQLite cannot create side
        // files there.
        chmod(file.c_str(), 0400);
        if (c.folderReadOnly) chmod(folder.c_str(), 0500);
        // The checks run in another process, where a failed EXPECT would not reach this test's
        // result, so each one has its own return code.
        const int result = asUnprivileged(dir.path(), [&] {
            std::string warning;
            auto store = SettingsStore::open(file, &warning);
            if (!store || store->persistent()) return 1;
            if (warning.find("cannot be written") == std::string::npos) return 2;
            if (store->getString("leveltoloadz") != "Level4" || store->getInt("unLockCount") != 4) return 3;
            if (!store->setString("leveltoloadz", "Level5") || store->getString("leveltoloadz") != "Level5") return 4;
            return 0;
        });
        // Only the folder gets its write permission back. The file stays at 0400, so without root
        // the opening below is a read-only one again, and must still find Level4, not the Level5
        // the child set in memory.
        chmod(folder.c_str(), 0700);
        EXPECT_EQ(result, 0) << "1: not in memory, 2: no warning, 3: saved settings not read, 4: writes fail";
        auto store = SettingsStore::open(file);
        EXPECT_EQ(store->getString("leveltoloadz"), "Level4") << "the file is untouched";
    }
}

TEST(SettingsFiles, APipeAtTheStoresPathDoesNotHoldTheStart) {
    SettingsTempDir dir;
    // Nobody holds the other end of this pipe, so a plain open for reading would wait for a
    // writer.
    ASSERT_EQ(mkfifo(dir.file().c_str(), 0600), 0);
    std::string warning;
    auto store = SettingsStore::open(dir.file(), &warning);  // a blocking open would wait for ever
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->persistent());
    EXPECT_NE(warning.find("not a regular file"), std::string::npos) << warning;
}

// Sets the process umask for one scope.
class UmaskScope {
public:
    // umask sets the new mask and returns the previous one in the same call. It holds for the
    // whole process, other threads included.
    explicit UmaskScope(mode_t mask) : old_(umask(mask)) {}
    ~UmaskScope() { umask(old_); }

private:
    mode_t old_;
};

TEST(SettingsFiles, FileIsPrivateAndMissingDirectoriesAreCreatedPrivate) {
    // A mode passed at creation is cut by the mask: under 0277 a file asked for with 0600 comes
    // out as 0400 and a directory with 0700 as 0500. The exact modes below must hold under each
    // mask. The trace prints it in decimal, so 022 shows as 18.
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}, mode_t{0277}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        SettingsTempDir dir;
        fs::create_directory(dir.path() / "home");
        // Set explicitly, because create_directory is subject to the umask the tests were started
        // with, and the last check needs exactly 0755.
        fs::permissions(dir.path() / "home", fs::perms(0755));
        const fs::path data = dir.path() / "home" / ".local" / "share" / "stomptown";
        const fs::path file = data / kSettingsFileName;
        // Declared after the temporary directory and before the store, so the store closes under
        // the test's mask and the old mask is back before the directory object is destroyed.
        UmaskScope umaskScope(mask);
        std::string warning;
        auto store = SettingsStore::open(file, &warning);
        EXPECT_EQ(warning, "");
        ASSERT_TRUE(store->persistent());
        // The write also makes sure that the side files exist; the store stays open while their
        // modes are checked, as closing it may remove them.
        ASSERT_TRUE(store->setInt("Coins", 3));
        EXPECT_EQ(modeOf(file), 0600u);
        // SQLite gives its side files the main file's mode.
        EXPECT_EQ(modeOf(file.string() + "-wal"), 0600u);
        EXPECT_EQ(modeOf(file.string() + "-shm"), 0600u);
        for (const fs::path& made : {dir.path() / "home" / ".local", dir.path() / "home" / ".local" / "share", data})
            EXPECT_EQ(modeOf(made), 0700u) << made;
        EXPECT_EQ(modeOf(dir.path() / "home"), 0755u) << "an existing directory keeps its mode";
    }
}

TEST(SettingsDataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG value counts as unset and falls through to HOME. A relative HOME is
    // no use either, and with nothing left the result is an empty path.
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/stomptown"},
        {"/data/xdg", nullptr, "/data/xdg/stomptown"},
        {nullptr, "/home/ann", "/home/ann/.local/share/stomptown"},
        {"", "/home/ann", "/home/ann/.local/share/stomptown"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/stomptown"},
        {nullptr, "relative-home", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        // Both values are passed in as arguments, so these cases need no change to the
        // environment.
        EXPECT_EQ(dataDirFor(c.xdg, c.home), fs::path(c.expected));
    }
    // The name is spelled out here instead of taken from kSettingsFileName, so a change of the
    // constant, which would leave existing files unread, fails this test.
    EXPECT_EQ(settingsFileIn("/data/xdg/stomptown"), fs::path("/data/xdg/stomptown/settings.sqlite"));
}

// Sets an environment variable for one scope and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // or unsetenv has run.
        if (const char* old = std::getenv(name)) old_ = old;
        // Null removes the variable, which is not the same as setting it to an empty string. The
        // destructor keeps the same distinction: an empty old_ means that the variable was not set
        // before.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvScope() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsDataDir, DefaultReadsTheEnvironment) {
    {
        EnvScope xdg("XDG_DATA_HOME", "/data/xdg");
        EnvScope home("HOME", "/home/ann");
        EXPECT_EQ(defaultDataDir(), fs::path("/data/xdg/stomptown"));
    }
    {
        EnvScope xdg("XDG_DATA_HOME", nullptr);
        EnvScope home("HOME", "/home/ann");
        EXPECT_EQ(defaultDataDir(), fs::path("/home/ann/.local/share/stomptown"));
    }
    {
        // Without a usable HOME the account's home directory stands in.
        EnvScope xdg("XDG_DATA_HOME", nullptr);
        EnvScope home("HOME", nullptr);
        // The account's home differs between machines, so only the form of the path is checked:
        // absolute, with the data folder at its end.
        fs::path dir = defaultDataDir();
        EXPECT_TRUE(dir.is_absolute()) << dir;
        EXPECT_EQ(dir.filename(), "stomptown");
    }
}

}  // namespace
}  // namespace st
