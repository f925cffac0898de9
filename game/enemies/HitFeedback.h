// What the player sees of a blow that lands on an enemy: a short flash on the struck body, the
// giant's hit sparks where its fist or foot meets the body (not in front of the giant's own
// waist, where its body hides them from the camera behind it), and on a kill a small shake of the
// gameplay camera.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/render/MeshRenderer.h"

namespace st::game {

// Lights the body's model up for a moment; added to a struck body on its first blow.
// Trace: the model's "material" changes (the flash colour, then its own again).
class BodyFlash : public Behaviour {
    ST_COMPONENT(BodyFlash)
public:
    float seconds = 0.12f;                    // of game clock
    Color flashColor{1.0f, 0.95f, 0.8f, 1.0f};

    static void describe(Fields<BodyFlash>& f) {
        f.field("seconds", &BodyFlash::seconds);
        f.field("flashColor", &BodyFlash::flashColor);
    }

    void flash();
    void update() override;
    bool flashing() const { return left_ > 0.0f; }

private:
    ComponentLink<MeshRenderer> model_;  // the body's own look (a rig on it or below it)
    Color rest_{};
    float left_ = 0.0f;
};

// A blow by `striker` (a hit volume) landed on `victim`; `kill` when it felled it.
void showHit(GameObject& victim, const GameObject& striker, bool kill);

}  // namespace st::game
