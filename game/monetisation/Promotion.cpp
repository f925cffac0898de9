/*
 * Button handlers that open links, close a panel or move on to the level selection, plus a notice
 * whose showing depends on a flag in the settings store.
 */
#include "game/monetisation/Promotion.h"

#include "engine/core/World.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsStore.h"
#include "game/flow/FlowSteps.h"
#include "game/shared/Names.h"

namespace st::game {

void NewGamePromo::_OnPromo() {
    if (!promoLink.empty()) openLink(world(), promoLink);
}

void PromotionGameNew::Later() { flow::loadScene(world(), scenes::LevelSelection); }

void PromotionGameNew::PlayNow() { startRoutine(Link()); }

Routine PromotionGameNew::Link() {
    openLink(world(), std::string(promotedGameLink));
    // The scene changes only after this wait, half a second after the link was requested.
    co_await wait(0.5);
    flow::loadScene(world(), scenes::LevelSelection);
}

void CookiesGUIController::start() {
    Settings* store = settingsStore(world());
    // Read before the write below, so the first start still sees 0 and keeps the notice. Without a
    // store it reads 0 on each start.
    const int seen = store ? store->getInt(std::string(keys::Coockie), 0) : 0;
    if (seen == 1) gameObject().setActive(false);
    if (store) store->setInt(std::string(keys::Coockie), 1);
}

void CookiesGUIController::OpenBrowserAndReadMore() {
    if (!url.empty()) openLink(world(), url);
    gui.setActive(false);
}

void CookiesGUIController::CloseDialog() { gui.setActive(false); }

}  // namespace st::game
