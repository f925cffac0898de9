// Keeps its object at the position of the active object tagged "Player", so links that must
// follow whichever player form is out (the soldiers' chase target) can name one object.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st::game {

class PlayerAnchor : public Behaviour {
    ST_COMPONENT(PlayerAnchor)
public:
    static void describe(Fields<PlayerAnchor>&) {}

    void start() override { follow(); }
    void fixedUpdate() override { follow(); }
    void update() override { follow(); }

private:
    void follow();
};

}  // namespace st::game
