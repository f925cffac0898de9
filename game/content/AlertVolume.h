// An enemy's wider awareness: a trigger volume (on the layer that meets only the player's body)
// that, the first time the player comes inside, switches the enemy's path-finding on (its
// NavMeshAgent and NavFollow), so it comes after the player from then on. Until then the enemy
// waits where the level placed it. A soldier already dead is left where it lies.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class AlertVolume : public Behaviour {
    ST_COMPONENT(AlertVolume)
public:
    ObjectLink enemy;      // the enemy's root object, whose path-finding this switches on
    bool alerted = false;  // the player has been noticed

    static void describe(Fields<AlertVolume>& f) {
        f.field("enemy", &AlertVolume::enemy);
        f.field("alerted", &AlertVolume::alerted);
        f.handler("wake", &AlertVolume::wake);
    }

    void onTriggerEnter(Collider& other) override;
    // The enemy's path-finding on (once).
    void wake();
};

}  // namespace st::game
