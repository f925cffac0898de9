// A push button. Only an interactable button, enabled on an active object, answers; a click
// calls its onClick bindings and then the onTap of the behaviours on its object (the game's
// tapped buttons); press and release call their bindings. A held button that stops taking
// part (hidden, disabled) delivers its release as it goes, so a held control cannot stick. Trace: "ui" {"event", "object"} for
// each delivered event; an event the button refuses is traced with "ignored": the reason.
#pragma once

#include "engine/core/Fields.h"
#include "engine/ui/UiBinding.h"

#include <string>
#include <vector>

namespace st {

class Button : public Component {
    ST_COMPONENT(Button)
public:
    bool interactable = true;  // accepts input
    std::vector<UiBinding> onClick;
    std::vector<UiBinding> onPress;
    std::vector<UiBinding> onRelease;
    // The desktop key that works the button ("j", "space", "escape"); empty: the window client
    // picks one from the button's name.
    std::string key;

    static void describe(Fields<Button>& f) {
        f.field("interactable", &Button::interactable);
        f.field("onClick", &Button::onClick);
        f.field("onPress", &Button::onPress);
        f.field("onRelease", &Button::onRelease);
        f.field("key", &Button::key);
    }

    bool accepts() const { return interactable && isActiveAndEnabled(); }
    // Held down by a pointer (for the pressed look).
    bool pressed() const { return pressed_; }

    // Each returns whether the button took the event.
    bool click();
    bool press();
    bool release();

    // A held button that is hidden or disabled under its finger lets go there and then: its
    // release is delivered as it goes (not when the scene it belongs to is torn down).
    void onDisable() override;

private:
    bool refuse(const char* event);
    void deliverRelease();
    bool pressed_ = false;
};

// "ui" {"event", "object", "ignored"}: an event that reached no button.
void traceIgnoredUiEvent(World& world, const char* event, const std::string& path, const char* reason);

}  // namespace st
