/*
 * A repeating timer drives a sweep in two passes: the first only gathers objects below the floor,
 * the second destroys them or moves players home, so nothing is destroyed while the component
 * lists are being walked.
 */
#include "game/content/WorldBounds.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "game/shared/Names.h"

#include <unordered_set>
#include <vector>

namespace st::game {

void WorldBounds::start() { invokeRepeating("check", checkInterval, checkInterval); }

void WorldBounds::check() {
    std::vector<GameObject*> fallen;
    std::unordered_set<GameObject*> seen;
    auto consider = [&](Component* c) {
        GameObject& o = c->gameObject();
        // An object with both a body and a controller turns up in both loops; the set lets it
        // through once, so it is not handled twice.
        if (!o.activeInHierarchy() || !seen.insert(&o).second) return;
        if (o.transform().position().y < floorHeight) fallen.push_back(&o);
    };
    for (RigidBody* b : world().allOfType<RigidBody>()) consider(b);
    for (CharacterController* c : world().allOfType<CharacterController>()) consider(c);

    const GameObject* home = respawn.get() ? respawn.get() : &gameObject();
    for (GameObject* o : fallen) {
        if (o->hasTag(tags::Player)) {
            o->transform().setPosition(home->transform().position());
            // Otherwise the body would arrive still carrying its falling speed.
            if (RigidBody* b = o->getComponent<RigidBody>()) b->setVelocity(Vec3(0.0f));
            debugLog("WorldBounds: " + o->name() + " put back");
        } else {
            world().destroy(*o);
        }
    }
}

}  // namespace st::game
