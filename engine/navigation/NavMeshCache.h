// Built navigation meshes kept by the key of their input (geometry and settings): in memory for
// this process, and as files in a cache directory so that a later run, or a level restart, loads
// instead of building. The bake step fills the directory ahead of time.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace st {

using NavMeshBytes = std::shared_ptr<const std::vector<unsigned char>>;

class NavMeshCache {
public:
    enum class Source { Memory, Disk };
    struct Hit {
        NavMeshBytes data;
        Source source;
    };

    // An empty directory keeps meshes in memory only.
    explicit NavMeshCache(std::filesystem::path directory = {}) : directory_(std::move(directory)) {}

    const std::filesystem::path& directory() const { return directory_; }
    void setDirectory(std::filesystem::path directory) { directory_ = std::move(directory); }

    // The mesh stored for `key`: from memory, else from its file (then kept in memory too).
    // A file that is not a regular file, unreadable, truncated or longer than its header says,
    // written for another key or with a payload that does not match its checksum counts as
    // missing.
    std::optional<Hit> find(uint64_t key);
    // Drops the in-memory copy of one mesh (a mesh Detour refused, so that it is built again).
    void forget(uint64_t key);
    // The payload of a cache file for `key`, or null when the file does not match exactly.
    static NavMeshBytes readFile(const std::filesystem::path& path, uint64_t key);
    // The checksum a cache file carries for its payload.
    static uint64_t checksum(const unsigned char* data, size_t size);
    // No navigation tile of a level comes near this; a header claiming more is damaged.
    static constexpr uint64_t kMaxPayload = 64ull << 20;
    // Keeps the mesh in memory and writes its file; false (with `error` set) when the file
    // could not be written. The mesh stays usable from memory either way.
    bool store(uint64_t key, std::vector<unsigned char> data, std::string* error = nullptr);
    // Forgets the in-memory copies (files stay).
    void clearMemory() {
        memory_.clear();
        order_.clear();
    }
    // At most this many meshes stay in memory; the oldest kept goes first (its file stays).
    static constexpr size_t kMemoryLimit = 16;

    std::filesystem::path fileFor(uint64_t key) const;

private:
    std::filesystem::path directory_;
    void keep(uint64_t key, NavMeshBytes data);
    std::unordered_map<uint64_t, NavMeshBytes> memory_;
    std::deque<uint64_t> order_;  // keys in memory, oldest first
};

}  // namespace st
