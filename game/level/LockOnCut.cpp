#include "game/level/LockOnCut.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace st::game {

void LockOnCut::begin(GameObject& camera, std::vector<ObjectLink> discs) {
    camera_ = &camera;
    discs_ = std::move(discs);
    running_ = true;
}

void LockOnCut::watch(World& world, const ObjectLink& mainCam) {
    if (!running_) return;
    GameObject* cam = camera_.get();
    Camera* lens = camera_.getComponent<Camera>();
    // A disc kill turns "CameraX" off: the soldier's own camera and its `disable` take over.
    if (!cam || !cam->activeSelf() || !lens || !lens->enabled()) {
        running_ = false;
        return;
    }
    if (std::any_of(discs_.begin(), discs_.end(), [](const ObjectLink& d) { return static_cast<bool>(d); })) return;
    running_ = false;
    discs_.clear();
    // The object stays active, so the next throw finds it by name again.
    lens->setEnabled(false);
    mainCam.setActive(true);
    if (world.timeScale() != 0.0f) world.setTimeScale(1.0f);
}

}  // namespace st::game
