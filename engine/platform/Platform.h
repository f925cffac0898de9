// Installs the platform services on a world: the advertising services, the link opener and the
// app's store identifier.
#pragma once

#include "engine/platform/AdLocalHost.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/LinkOpener.h"

#include <string>

namespace st {

class World;

struct PlatformOptions {
    // Headless: links are traced, never opened, and full-screen adverts close by themselves.
    bool headless = true;
    // How the local advertising services behave (load delay, fill).
    LocalAdConfig ads;
    // Real seconds a full-screen advert stays up in a headless run (used when ads.selfCloseSeconds is 0).
    double headlessPanelSeconds = 1.0;
    std::string storeId = std::string(AppIdentity::kDefaultStoreId);
    // Starts the link opener's program; empty: posix_spawnp.
    LinkOpener::Spawn spawn;
};

// Adds the services that are not installed yet.
void installPlatform(World& world, const PlatformOptions& options = {});

}  // namespace st
