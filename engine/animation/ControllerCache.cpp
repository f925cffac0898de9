/*
 * Looks each path up in a map and parses the file on a miss, turning a thrown error into an entry
 * too.
 */
#include "engine/animation/ControllerCache.h"

namespace st {

const ControllerCache::Entry& ControllerCache::get(const std::string& path, bool* fresh) {
    auto it = entries_.find(path);
    if (fresh) *fresh = it == entries_.end();
    if (it != entries_.end()) return it->second;
    ++filesRead_;
    Entry e;
    try {
        e.controller = AnimatorController::fromFile(path);
    } catch (const std::exception& err) {
        e.error = err.what();
    }
    // Rehashing leaves map elements in place, so returned references last until clear().
    return entries_.emplace(path, std::move(e)).first->second;
}

}  // namespace st
