// Exchanges the player's two forms: the form that is out goes away and the other appears where it
// stood, facing the same way, with its own controls and health bar. The giant only goes while it
// stands on the ground outside fly mode, and only comes out where its body has room; a dead
// form, a paused or finished level (time scale 0) exchange nothing.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace st::game {

class FormSwitch : public Behaviour {
    ST_COMPONENT(FormSwitch)
public:
    ObjectLink giant, human;                  // the two forms' objects
    ObjectLink giantControls, humanControls;  // each form's on-screen controls
    ObjectLink giantHealth, humanHealth;      // each form's health bar
    float giantRadius = 2.5f;                 // room the giant needs around the spot...
    float giantHeight = 9.0f;                 // ...and above it
    int roomLayers = 1;                       // layers of the solids that take that room

    static void describe(Fields<FormSwitch>& f) {
        f.field("giant", &FormSwitch::giant);
        f.field("human", &FormSwitch::human);
        f.field("giantControls", &FormSwitch::giantControls);
        f.field("humanControls", &FormSwitch::humanControls);
        f.field("giantHealth", &FormSwitch::giantHealth);
        f.field("humanHealth", &FormSwitch::humanHealth);
        f.field("giantRadius", &FormSwitch::giantRadius);
        f.field("giantHeight", &FormSwitch::giantHeight);
        f.field("roomLayers", &FormSwitch::roomLayers);
        f.handler("exchange", &FormSwitch::exchange);
    }

    // Shows the controls and bar of the form that is out, hides the other's.
    void start() override;
    // The control: the other form comes out (when it may).
    void exchange();
    bool giantOut() const;

private:
    bool mayLeave(const GameObject& form) const;
    bool roomForGiant(const Vec3& feet, const GameObject& ignore) const;
    void showFormUi(bool giantIsOut);
};

}  // namespace st::game
