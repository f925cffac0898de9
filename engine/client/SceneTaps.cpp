/*
 * Turns a screen point into a tap on the scene object under it. installSceneTaps gives the UI
 * system a handler that adds the current screen size and calls tapSceneAt, which casts the ray.
 */
#include "engine/client/SceneTaps.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "engine/ui/UISystem.h"

namespace st {

bool tapSceneAt(World& world, const Vec2& screen, float w, float h) {
    Camera* camera = activeCamera(world);
    auto* physics = world.system<PhysicsSystem>();
    if (!camera || !physics) return false;
    const Ray ray = camera->screenPointToRay(screen, w, h);
    RaycastHit hit;
    if (!physics->raycast(ray.origin, ray.direction, camera->farClip, LayerTable::kDefaultRaycastMask, &hit)) return false;
    GameObject* o = hit.gameObject();
    if (!o) return false;
    // Traced before the tap, so that whatever the tap sets off appears after it in the trace.
    world.trace().emit("tap", Json{{"object", o->path()}});
    world.tap(*o);
    return true;
}

void installSceneTaps(World& world) {
    auto* ui = world.system<UISystem>();
    if (!ui) return;
    ui->sceneTapHandler = [ui](World& w, const Vec2& screen) {
        // Asked for at each tap, so a resized screen is taken into account.
        const Vec2 size = ui->screenSize();
        tapSceneAt(w, screen, size.x, size.y);
    };
}

}  // namespace st
