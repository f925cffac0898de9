/*
 * Rises while held and below the ceiling; a 0.05 s frame at the default speed adds 5 units.
 */
#include "game/level/FlyUpScript.h"

#include "engine/core/GameObject.h"

namespace st::game {

void FlyUpScript::update() {
    GameObject* body = tron.get();
    if (!buttonpressed || !body) return;
    Transform& t = body->transform();
    if (t.localPosition().y < 75.0f) t.translate(Vec3(0.0f, upSpeed * deltaTime(), 0.0f), Space::Self);
}

}  // namespace st::game
