// The app's own store identifier (the id in "market://details?id=<id>"), a setting with a
// default. Only reverse-domain names of letters, digits and underscores are taken.
#pragma once

#include "engine/core/System.h"

#include <string>
#include <string_view>

namespace st {

class World;

class AppIdentity : public System {
public:
    static constexpr std::string_view kDefaultStoreId = "com.stomptown.game";
    // An invalid identifier falls back to the default.
    explicit AppIdentity(std::string storeId = std::string(kDefaultStoreId));
    const std::string& storeId() const { return storeId_; }
    // Two or more dot-separated segments, each a letter followed by letters, digits or '_'.
    static bool isValidStoreId(std::string_view id);

private:
    std::string storeId_;
};

// The world's store identifier, or the default when the platform is not installed.
std::string appStoreIdentifier(const World& world);

}  // namespace st
