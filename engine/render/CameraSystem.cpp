/*
 * Keeps the list of live cameras, picks one by depth and then enable order, and traces the pick at
 * frame end when it changed.
 */
#include "engine/render/CameraSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace st {

void CameraSystem::add(Camera& c) {
    if (std::find(live_.begin(), live_.end(), &c) == live_.end()) live_.push_back(&c);
    // A camera already listed still gets a new order, so adding it again makes it win ties.
    c.enableOrder_ = nextOrder_++;
}

void CameraSystem::remove(Camera& c) {
    live_.erase(std::remove(live_.begin(), live_.end(), &c), live_.end());
    c.enableOrder_ = 0;
}

Camera* CameraSystem::active() const {
    Camera* best = nullptr;
    for (Camera* c : live_)
        if (!best || c->depth > best->depth || (c->depth == best->depth && c->enableOrder_ > best->enableOrder_))
            best = c;
    return best;
}

// A null pick alone is ambiguous: tracedCamera_ tells a traced camera that has since been
// destroyed, which emits one null, from having had none, which stays silent.
void CameraSystem::endFrame(World& world) {
    Camera* now = active();
    // The traced camera may have been destroyed since: its link then reads empty.
    if (now == traced_.get() && (now || !tracedCamera_)) return;
    tracedCamera_ = now != nullptr;
    traced_.set(now);
    world.trace().emit("camera", Json{{"object", now ? Json(now->gameObject().path()) : Json(nullptr)}});
}

Camera* activeCamera(World& world) {
    auto* s = world.system<CameraSystem>();
    return s ? s->active() : nullptr;
}

}  // namespace st
