// Cross-promotion and the cookie notice. NewGamePromo is a button that opens a promoted game's
// store page; PromotionGameNew is the promotion screen (later: on to the level selection; play
// now: the store page, then the level selection half a second later). CookiesGUIController shows
// its notice only on the app's first start ("Coockie" = 1 from then on).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

#include <string>
#include <string_view>

namespace st::game {

class NewGamePromo : public Behaviour {
    ST_COMPONENT(NewGamePromo)
public:
    std::string promoLink;  // a promoted game's store page

    static void describe(Fields<NewGamePromo>& f) {
        f.field("promoLink", &NewGamePromo::promoLink);
        f.handler("_OnPromo", &NewGamePromo::_OnPromo);
    }
    void _OnPromo();
};

class PromotionGameNew : public Behaviour {
    ST_COMPONENT(PromotionGameNew)
public:
    // The store page of the game the screen promotes.
    static constexpr std::string_view promotedGameLink = "market://details?id=com.stomptown.harbourheroes";

    static void describe(Fields<PromotionGameNew>& f) {
        f.handler("Later", &PromotionGameNew::Later);
        f.handler("PlayNow", &PromotionGameNew::PlayNow);
    }
    void Later();
    void PlayNow();

private:
    Routine Link();
};

class CookiesGUIController : public Behaviour {
    ST_COMPONENT(CookiesGUIController)
public:
    ObjectLink gui;   // the notice panel
    std::string url;  // the read-more page

    static void describe(Fields<CookiesGUIController>& f) {
        f.field("gui", &CookiesGUIController::gui);
        f.field("url", &CookiesGUIController::url);
        f.handler("OpenBrowserAndReadMore", &CookiesGUIController::OpenBrowserAndReadMore);
        f.handler("CloseDialog", &CookiesGUIController::CloseDialog);
    }
    void start() override;
    void OpenBrowserAndReadMore();
    void CloseDialog();
};

}  // namespace st::game
