/*
 * OpenLink and the close button both end in CrossButton, the first by its registered name after a
 * 0.2 s delay.
 */
#include "game/flow/SplashScrip.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/LinkOpener.h"

#include <string>

namespace st::game {

void SplashScrip::OpenLink() {
    openLink(world(), std::string(promotedGameLink));
    invoke("CrossButton", 0.2f);
}

void SplashScrip::CrossButton() { gameObject().setActive(false); }

}  // namespace st::game
