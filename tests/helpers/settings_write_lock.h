// Holds a settings file's write lock from a second connection, as another process would.
#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace st::test {

class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        locked = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
    ~WriteLockHolder() {
        release();
        sqlite3_close(db_);
    }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;
    bool locked = false;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace st::test
