// Widgets that come up gradually on real time (so also while the game clock stands or runs
// slow), counted from the moment their object is enabled:
// - RevealAfter leaves its object and everything under it out of the layout for `seconds`: it
//   is neither drawn nor touched, and no key works its buttons, until then.
// - FadeIn takes its object's Image from transparent to the colour it was given over `seconds`.
// A loss panel uses both: its shade darkens over the falling hero, then the box comes up.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st {

class RevealAfter : public Behaviour {
    ST_COMPONENT(RevealAfter)
public:
    float seconds = 1.0f;

    static void describe(Fields<RevealAfter>& f) { f.field("seconds", &RevealAfter::seconds); }

    void onEnable() override;
    // The wait is over (or the component is off).
    bool revealed() const;

private:
    double enabledAt_ = 0.0;
};

class FadeIn : public Behaviour {
    ST_COMPONENT(FadeIn)
public:
    float seconds = 1.0f;

    static void describe(Fields<FadeIn>& f) { f.field("seconds", &FadeIn::seconds); }

    void onEnable() override;
    void update() override;

private:
    double enabledAt_ = 0.0;
    float alpha_ = -1.0f;  // the Image's own alpha, read the first time
};

}  // namespace st
