/*
 * Copies the tagged player's position each step; without such an object, the last position stays.
 */
#include "game/content/PlayerAnchor.h"

#include "engine/core/World.h"
#include "game/shared/Names.h"

namespace st::game {

void PlayerAnchor::follow() {
    if (const GameObject* p = world().findWithTag(tags::Player)) transform().setPosition(p->transform().position());
}

}  // namespace st::game
