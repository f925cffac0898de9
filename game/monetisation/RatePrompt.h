// The rate-the-game prompt. RateUsScript offers it on its scene's first frame until the player
// has answered for good ("Rate" = 1); RateGUIController is the prompt: five star buttons, then
// rate-now (only for four or five stars, opening the game's store page), later and never.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

#include <string>
#include <vector>

namespace st::game {

class RateUsScript : public Behaviour {
    ST_COMPONENT(RateUsScript)
public:
    ObjectLink rate;  // the prompt panel

    static void describe(Fields<RateUsScript>& f) { f.field("rate", &RateUsScript::rate); }
    void start() override;
};

class RateGUIController : public Behaviour {
    ST_COMPONENT(RateGUIController)
public:
    ObjectLink okButton;            // rate now: hidden until four or five stars
    ObjectLink laterButton;
    ObjectLink neverButton;
    ObjectLink gui;                 // the panel the three answers close
    std::vector<ObjectLink> stars;  // the five star buttons, element 0 = one star
    std::string star;               // the lit-star picture

    static void describe(Fields<RateGUIController>& f);

    void start() override;
    void RateStars(int n);
    void OpenStore();
    void LaterShow();
    void NeverShow();
    void interactableButtons(bool status);
};

}  // namespace st::game
