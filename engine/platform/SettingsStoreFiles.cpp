#include "engine/platform/SettingsStoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace st::settings_files {

namespace fs = std::filesystem;

namespace {

std::string describeErrno(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool anythingAt(const fs::path& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool ensurePrivateDirectory(const fs::path& dir, std::string& error) {
    if (dir.empty()) return true;
    // Walk down from the root so that every component we create gets 0700, not the umask's mode.
    fs::path prefix;
    for (const fs::path& part : dir) {
        prefix /= part;
        struct stat st{};
        if (stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = prefix.string() + " exists and is not a directory";
                return false;
            }
            continue;
        }
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            error = describeErrno("cannot create directory", prefix);
            return false;
        }
        // The umask can only take bits away; ask for exactly 0700 on what we made.
        if (chmod(prefix.c_str(), 0700) != 0) {
            error = describeErrno("cannot set the mode of", prefix);
            return false;
        }
    }
    return true;
}

bool ensurePrivateFile(const fs::path& file, std::string& error) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        error = describeErrno("cannot create", file);
        return false;
    }
    // Exactly 0600 whatever the umask, before SQLite writes a byte (its side files copy this mode).
    bool ok = fchmod(fd, 0600) == 0;
    if (!ok) error = describeErrno("cannot set the mode of", file);
    ::close(fd);
    return ok;
}

Header inspectHeader(const fs::path& file, std::string& error) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    static constexpr size_t kHeaderSize = 100;
    // Without blocking: a pipe at the store's path must not hold the start-up.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = describeErrno("cannot read", file);
        return Header::Unreadable;
    }
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = file.string() + " is not a regular file";
        return Header::Unreadable;
    }
    if (st.st_size == 0) {
        ::close(fd);
        return Header::Empty;
    }
    char head[sizeof kMagic] = {};
    ssize_t got = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
    if (got < 0) {
        error = describeErrno("cannot read", file);
        return Header::Unreadable;
    }
    if (static_cast<size_t>(st.st_size) < kHeaderSize || got != static_cast<ssize_t>(sizeof head) ||
        std::memcmp(head, kMagic, sizeof kMagic) != 0) {
        error = "not an SQLite database";
        return Header::NotSqlite;
    }
    return Header::SqliteMagic;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    for (int n = 1; n < 10000; ++n) {
        fs::path target = withSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = anythingAt(target);
        for (const char* suffix : kSideFileSuffixes) taken = taken || anythingAt(withSuffix(target, suffix));
        if (taken) continue;
        if (::rename(file.c_str(), target.c_str()) != 0) {
            error = describeErrno("cannot move aside", file);
            return std::nullopt;
        }
        // A side file left under the old name would be taken for the new store's journal.
        for (const char* suffix : kSideFileSuffixes) {
            fs::path side = withSuffix(file, suffix);
            if (!anythingAt(side)) continue;
            if (::rename(side.c_str(), withSuffix(target, suffix).c_str()) != 0 && ::unlink(side.c_str()) != 0) {
                error = describeErrno("cannot move aside", side);
                return std::nullopt;
            }
        }
        return target;
    }
    error = "no free name to move " + file.string() + " aside";
    return std::nullopt;
}

}  // namespace st::settings_files
