/*
 * Shows the rating panel while the stored Rate value is 0 and takes the player's answer.
 * RateGUIController starts with its three answer buttons locked, and RateStars unlocks them once a
 * star is chosen. The answer handlers then close the panel: OpenStore and NeverShow also store 1,
 * which keeps it hidden on later starts, while LaterShow stores nothing, so it is offered again.
 */
#include "game/monetisation/RatePrompt.h"

#include "engine/core/World.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shared/Names.h"

namespace st::game {

namespace {

void setInteractable(const ObjectLink& o, bool status) {
    if (auto* b = o.getComponent<Button>()) b->interactable = status;
}

// Without a settings store each key reads as 0, so RateUsScript shows the prompt.
int readInt(const World& w, std::string_view key) {
    const Settings* s = settingsStore(w);
    return s ? s->getInt(std::string(key), 0) : 0;
}

void writeInt(const World& w, std::string_view key, int value) {
    if (Settings* s = settingsStore(w)) s->setInt(std::string(key), value);
}

}  // namespace

void RateUsScript::start() { rate.setActive(readInt(world(), keys::Rate) == 0); }

void RateGUIController::describe(Fields<RateGUIController>& f) {
    f.field("okButton", &RateGUIController::okButton);
    f.field("laterButton", &RateGUIController::laterButton);
    f.field("neverButton", &RateGUIController::neverButton);
    f.field("gui", &RateGUIController::gui);
    f.field("stars", &RateGUIController::stars);
    f.field("star", &RateGUIController::star);
    f.handler("RateStars", &RateGUIController::RateStars);
    f.handler("OpenStore", &RateGUIController::OpenStore);
    f.handler("LaterShow", &RateGUIController::LaterShow);
    f.handler("NeverShow", &RateGUIController::NeverShow);
    f.handler("interactableButtons", &RateGUIController::interactableButtons);
}

void RateGUIController::start() {
    interactableButtons(false);
    // Hidden as well as locked, because RateStars unlocks all three buttons even for a low rating.
    okButton.setActive(false);
}

void RateGUIController::RateStars(int n) {
    // Above five nothing changes and the stars stay usable. Zero or less still locks the stars and
    // unlocks the answers, but lights no star.
    if (n > 5) return;
    // One rating per showing of the prompt.
    for (size_t k = 0; k < 5 && k < stars.size(); ++k) setInteractable(stars[k], false);
    if (n >= 1) {
        // n = 3 lights elements 0 to 2 and leaves okButton hidden; n = 4 lights 0 to 3 and shows
        // it.
        for (size_t k = 0; k < static_cast<size_t>(n) && k < stars.size(); ++k)
            if (auto* image = stars[k].getComponent<Image>()) image->sprite = star;
        if (n >= 4) okButton.setActive(true);
    }
    interactableButtons(true);
}

void RateGUIController::OpenStore() {
    writeInt(world(), keys::Rate, 1);
    openLink(world(), "market://details?id=" + appStoreIdentifier(world()));
    gui.setActive(false);
}

void RateGUIController::LaterShow() { gui.setActive(false); }

void RateGUIController::NeverShow() {
    gui.setActive(false);
    writeInt(world(), keys::Rate, 1);
}

void RateGUIController::interactableButtons(bool status) {
    setInteractable(okButton, status);
    setInteractable(laterButton, status);
    setInteractable(neverButton, status);
}

}  // namespace st::game
