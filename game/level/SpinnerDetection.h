// A zone that starts the disc's slow-motion cut when a disc enters it while its soldier lives:
// "CameraX" takes the view at time scale 0.2 (the object itself is not activated). The cut ends
// as a throw's does: by a disc kill, or once the disc that started it is gone.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/render/Camera.h"
#include "game/level/LockOnCut.h"

namespace st::game {

class EnemyScript;

class SpinnerDetection : public Behaviour {
    ST_COMPONENT(SpinnerDetection)
public:
    ObjectLink mainCam;                // the gameplay camera object, deactivated by the cut
    ObjectLink playerCam;              // set to "CameraX" by the cut
    ComponentLink<EnemyScript> enemy;  // the zone's soldier: once dead, no cut
    ComponentLink<st::Camera> cam;     // not read

    static void describe(Fields<SpinnerDetection>& f);

    void onTriggerEnter(Collider& other) override;
    void update() override;

private:
    LockOnCut cut_;
};

}  // namespace st::game
