/*
 * Adds each platform system the world lacks and leaves those already installed as they are, so a
 * caller may put in its own first or call this twice.
 */
#include "engine/platform/Platform.h"

#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"

namespace st {

void installPlatform(World& world, const PlatformOptions& options) {
    if (!world.system<AdPlatform>()) {
        LocalAdConfig ads = options.ads;
        // A headless run has no player to dismiss a panel, so a close time is filled in; a
        // positive one in the options wins.
        if (options.headless && ads.selfCloseSeconds <= 0.0) ads.selfCloseSeconds = options.headlessPanelSeconds;
        world.addSystem(std::make_unique<AdPlatform>(world, std::move(ads)));
    }
    if (!world.system<LinkOpener>())
        world.addSystem(std::make_unique<LinkOpener>(world, options.headless, options.spawn));
    if (!world.system<AppIdentity>()) {
        // Only for the log message: the AppIdentity constructor makes the same check and falls
        // back itself.
        if (!AppIdentity::isValidStoreId(options.storeId))
            world.log().debugError("store identifier \"" + options.storeId + "\" is not valid; using " +
                                   std::string(AppIdentity::kDefaultStoreId));
        world.addSystem(std::make_unique<AppIdentity>(options.storeId));
    }
}

}  // namespace st
