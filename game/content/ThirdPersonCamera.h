// The gameplay camera: follows the active object tagged "Player" (whichever player form is out)
// from behind and above, looking at the ground just ahead of it, swinging round as it turns. When
// a building stands between, the camera rises over it towards a place above the target; a building
// too tall for that puts it right above the target, looking down and ahead; it pulls in only when
// even that is blocked. In a street it keeps `sideRoom` from the walls at its sides (it gives up
// its shoulder offset for that, and keeps to the middle of a street too narrow for the room), so a
// wall beside it does not fill half the view. Its distances are for a form `referenceHeight` tall
// and scale with the height of the form that is out, so the human form is seen as close as the
// giant.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace st::game {

class ThirdPersonCamera : public Behaviour {
    ST_COMPONENT(ThirdPersonCamera)
public:
    float distance = 24.0f;        // metres behind the target
    float height = 12.0f;          // metres above the target's feet
    float lookHeight = 5.0f;       // the point looked at, above the target's feet...
    float lookAhead = 0.0f;        // ...and this far in front of it
    float shoulder = 0.0f;         // metres to the target's right, so it hides less of the way ahead
    float riseHeight = 0.0f;       // how high it may rise over a building (0: it only pulls in)
    float sideRoom = 0.0f;         // metres kept from a wall at either side (0: walls beside are not looked for)
    float referenceHeight = 0.0f;  // the form height the distances are for (0: they do not scale)
    float followSharpness = 5.0f;  // how fast the camera closes on its place (per second)
    float turnSharpness = 2.5f;    // how fast it swings round behind the target (per second)
    int blockingLayers = 1;        // layers that pull the camera in (buildings: Default)
    ObjectLink target;             // the followed form, looked up every frame

    static void describe(Fields<ThirdPersonCamera>& f) {
        f.field("distance", &ThirdPersonCamera::distance);
        f.field("height", &ThirdPersonCamera::height);
        f.field("lookHeight", &ThirdPersonCamera::lookHeight);
        f.field("lookAhead", &ThirdPersonCamera::lookAhead);
        f.field("shoulder", &ThirdPersonCamera::shoulder);
        f.field("riseHeight", &ThirdPersonCamera::riseHeight);
        f.field("sideRoom", &ThirdPersonCamera::sideRoom);
        f.field("referenceHeight", &ThirdPersonCamera::referenceHeight);
        f.field("followSharpness", &ThirdPersonCamera::followSharpness);
        f.field("turnSharpness", &ThirdPersonCamera::turnSharpness);
        f.field("blockingLayers", &ThirdPersonCamera::blockingLayers);
        f.field("target", &ThirdPersonCamera::target);
    }

    void start() override;
    void lateUpdate() override;

    // Puts the camera at once where it settles behind the target.
    void snap();
    // A short shake of about `metres` (a kill): it dies away in `shakeSeconds` of game clock.
    void shake(float metres);
    float shakeSeconds = 0.35f;

private:
    // The distances for the form that is out: the fields scaled by its height.
    struct Offsets {
        float distance, height, lookHeight, lookAhead, riseHeight, shoulder, sideRoom;
    };
    Offsets offsets() const;
    bool lookUpTarget();
    Vec3 place(float yawDegrees, const Offsets& o);
    Vec3 lookPoint(float yawDegrees, const Offsets& o) const;
    bool blocked(const Vec3& from, const Vec3& to, float& distance);
    // How far the camera's place stands to the target's right (negative: left): the shoulder
    // offset, kept `sideRoom` from the walls beside `behind`.
    float sideOffset(const Vec3& behind, const Vec3& right, const Offsets& o);

    float yaw_ = 0.0f;  // degrees; the direction the camera looks along, about world up
    float shake_ = 0.0f, shakeLeft_ = 0.0f;
    Vec3 shakeOffset_{0.0f};  // added to the place last frame
};

}  // namespace st::game
