#include "engine/navigation/NavMeshCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace st {

namespace {

// File layout: magic (with the layout's version), key of the input, payload size, payload
// checksum, payload (Detour tile data as dtCreateNavMeshData made it). A file counts only when
// every field matches exactly and the file holds nothing more or less than its payload.
constexpr char kMagic[8] = {'S', 'T', 'N', 'A', 'V', 'M', '0', '2'};

struct FileHeader {
    char magic[8];
    uint64_t key;
    uint64_t size;
    uint64_t checksum;
};
static_assert(sizeof(FileHeader) == 32);

uint64_t mix64(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

}  // namespace

uint64_t NavMeshCache::checksum(const unsigned char* data, size_t size) {
    // Every 8-byte word goes through a full avalanche mix and the running value is rotated, so
    // a changed, moved or swapped word changes the result with near certainty.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ mix64(size);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = mix64(h ^ mix64(w + i));
        h = (h << 23) | (h >> 41);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, data + i, size - i);
    return mix64(h ^ mix64(tail + 0x632be59bd9b4e019ull * (size - i + 1)));
}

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

void NavMeshCache::forget(uint64_t key) {
    if (memory_.erase(key) == 0) return;
    for (auto it = order_.begin(); it != order_.end(); ++it)
        if (*it == key) {
            order_.erase(it);
            break;
        }
}

std::optional<NavMeshCache::Hit> NavMeshCache::find(uint64_t key) {
    if (auto it = memory_.find(key); it != memory_.end()) return Hit{it->second, Source::Memory};
    if (directory_.empty()) return std::nullopt;
    auto data = readFile(fileFor(key), key);
    if (!data) return std::nullopt;
    keep(key, data);
    return Hit{data, Source::Disk};
}

NavMeshBytes NavMeshCache::readFile(const std::filesystem::path& path, uint64_t key) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec || fileSize < sizeof(FileHeader) || fileSize - sizeof(FileHeader) > kMaxPayload) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    FileHeader h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    // The size is checked against the file before anything is allocated for it.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.size == 0 ||
        h.size != fileSize - sizeof(FileHeader))
        return nullptr;
    auto data = std::make_shared<std::vector<unsigned char>>(h.size);
    if (!in.read(reinterpret_cast<char*>(data->data()), static_cast<std::streamsize>(h.size))) return nullptr;
    if (in.peek() != std::ifstream::traits_type::eof()) return nullptr;  // the file grew meanwhile
    if (checksum(data->data(), data->size()) != h.checksum) return nullptr;
    return data;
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
        h.checksum = checksum(shared->data(), shared->size());
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(shared->data()), static_cast<std::streamsize>(shared->size()));
        out.flush();
        if (!out) {
            if (error) *error = "could not write " + tmp.string();
            out.close();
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
