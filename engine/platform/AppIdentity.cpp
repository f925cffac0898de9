/*
 * Keeps one checked store identifier for the world; the default stands in both for a malformed
 * setting and for a world without the system.
 */
#include "engine/platform/AppIdentity.h"

#include "engine/core/World.h"

namespace st {

// The check runs before the move, so storeId is still whole when it is tested.
AppIdentity::AppIdentity(std::string storeId)
    : storeId_(isValidStoreId(storeId) ? std::move(storeId) : std::string(kDefaultStoreId)) {}

bool AppIdentity::isValidStoreId(std::string_view id) {
    if (id.empty() || id.size() > 150) return false;
    int segments = 0;
    size_t start = 0;
    // The bound is <= so that a trailing dot is caught: in "a.b." start reaches 4, the size, and
    // the last segment comes out empty.
    while (start <= id.size()) {
        size_t dot = id.find('.', start);
        std::string_view seg = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (seg.empty()) return false;
        const char f = seg[0];
        if (!((f >= 'a' && f <= 'z') || (f >= 'A' && f <= 'Z'))) return false;
        for (char c : seg)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
        ++segments;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return segments >= 2;
}

std::string appStoreIdentifier(const World& world) {
    auto* identity = world.system<AppIdentity>();
    return identity ? identity->storeId() : std::string(AppIdentity::kDefaultStoreId);
}

}  // namespace st
