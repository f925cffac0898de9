// The splash panel of a promoted game: its link opens the game's store page and the panel closes
// 0.2 s later; its close button hides it at once.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

#include <string_view>

namespace st::game {

class SplashScrip : public Behaviour {
    ST_COMPONENT(SplashScrip)
public:
    // The store page of the promoted game.
    static constexpr std::string_view promotedGameLink = "market://details?id=com.stomptown.skybrawl";

    static void describe(Fields<SplashScrip>& f) {
        f.handler("OpenLink", &SplashScrip::OpenLink);
        f.handler("CrossButton", &SplashScrip::CrossButton);
    }

    void OpenLink();
    void CrossButton();
};

}  // namespace st::game
