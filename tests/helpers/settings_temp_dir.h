// A fresh private directory for one settings test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace st::test {

class SettingsTempDir {
public:
    SettingsTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stomptown-settings-XXXXXX").string();
        // mkdtemp replaces the X's inside `pattern` itself, so `path_` can be taken from it only
        // after the call.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~SettingsTempDir() {
        // Takes the failure remove_all would otherwise throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    SettingsTempDir(const SettingsTempDir&) = delete;
    SettingsTempDir& operator=(const SettingsTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Only names the file: nothing creates it here, so a test starts without one unless it writes
    // it.
    std::filesystem::path file() const { return path_ / "settings.sqlite"; }

private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // Old contents are dropped first, so a shorter write leaves no tail behind.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace st::test
