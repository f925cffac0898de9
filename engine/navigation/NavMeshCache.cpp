#include "engine/navigation/NavMeshCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace st {

namespace {

// File layout: magic, key, payload size, payload (Detour tile data as dtCreateNavMeshData made it).
constexpr char kMagic[8] = {'S', 'T', 'N', 'A', 'V', 'M', '0', '1'};

struct FileHeader {
    char magic[8];
    uint64_t key;
    uint64_t size;
};

}  // namespace

std::filesystem::path NavMeshCache::fileFor(uint64_t key) const {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return directory_ / name;
}

void NavMeshCache::keep(uint64_t key, NavMeshBytes data) {
    if (memory_.insert_or_assign(key, std::move(data)).second) order_.push_back(key);
    while (order_.size() > kMemoryLimit) {
        memory_.erase(order_.front());
        order_.pop_front();
    }
}

std::optional<NavMeshCache::Hit> NavMeshCache::find(uint64_t key) {
    if (auto it = memory_.find(key); it != memory_.end()) return Hit{it->second, Source::Memory};
    if (directory_.empty()) return std::nullopt;
    std::ifstream in(fileFor(key), std::ios::binary);
    if (!in) return std::nullopt;
    FileHeader h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.size == 0 || h.size > (1ull << 31))
        return std::nullopt;
    auto data = std::make_shared<std::vector<unsigned char>>(h.size);
    if (!in.read(reinterpret_cast<char*>(data->data()), static_cast<std::streamsize>(h.size))) return std::nullopt;
    keep(key, data);
    return Hit{data, Source::Disk};
}

bool NavMeshCache::store(uint64_t key, std::vector<unsigned char> data, std::string* error) {
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(data));
    keep(key, shared);
    if (directory_.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    // Written to a temporary name and renamed, so a reader never sees half a file.
    const auto path = fileFor(key);
    auto tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        FileHeader h;
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.key = key;
        h.size = shared->size();
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(shared->data()), static_cast<std::streamsize>(shared->size()));
        if (!out) {
            if (error) *error = "could not write " + tmp.string();
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        if (error) *error = "could not rename " + tmp.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace st
