/*
 * Serves parsed files from a map keyed by path; a hit needs the modification time and size the
 * entry was stored with. The mutex guards the map, not the reading and parsing, so two threads may
 * parse one file at once and the later store replaces the earlier.
 */
#include "engine/scene/SceneFileCache.h"

#include "engine/scene/JsonFile.h"

namespace st {

std::shared_ptr<const Json> SceneFileCache::get(const std::string& path, Diagnostics& diag) {
    // Time and size are taken before the read, so a change that lands in between no longer matches
    // the stored entry and causes a fresh read.
    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(path, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
    if (!ec) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(path);
        if (it != entries_.end() && it->second.modified == modified && it->second.size == size) {
            diag.append(it->second.warnings);
            return it->second.document;
        }
    }
    std::string why;
    std::optional<std::string> text = readTextFile(path, &why);
    if (!text) {
        diag.error(path, "", "", "cannot read the scene file: " + why);
        return nullptr;
    }
    Diagnostics found;
    std::optional<Json> doc = parseJson(*text, path, found);
    diag.append(found);
    if (!doc) return nullptr;
    auto shared = std::make_shared<const Json>(std::move(*doc));
    // Without a time and size to compare later, the document is returned but not kept.
    if (!ec) {
        std::lock_guard lock(mutex_);
        entries_[path] = Entry{modified, size, shared, std::move(found)};
    }
    return shared;
}

void SceneFileCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace st
