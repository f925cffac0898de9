/*
 * Holds one marker per object, found by a linear search on the object's address. Markers enter
 * through track, leave at once or by a fade that advance carries out, and are dropped when their
 * object is gone. The display registers with the RenderSystem while enabled, and the free
 * functions reach it through that system.
 */
#include "engine/render/MinimapDisplay.h"

#include "engine/core/World.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace st {

namespace {
// A template so that const and non-const callers share one search and each get the matching
// iterator.
template <class V>
auto findMarker(V& markers, const GameObject& object) {
    return std::find_if(markers.begin(), markers.end(),
                        [&](const MinimapMarkerState& m) { return m.object.get() == &object; });
}
}  // namespace

void MinimapDisplay::track(GameObject& object, const std::string& icon, const Color& color) {
    auto it = findMarker(markers_, object);
    if (it == markers_.end()) {
        markers_.push_back(MinimapMarkerState{ObjectLink(object), icon, color});
        return;
    }
    it->icon = icon;
    it->color = color;
    // Full alpha and a cleared fading flag cancel a fade-out in progress.
    it->alpha = 1.0f;
    it->fading = false;
}

void MinimapDisplay::removeMarker(GameObject& object, bool immediate) {
    auto it = findMarker(markers_, object);
    // An immediate removal passes this test during a fade, so one marker can be traced twice: when
    // the fade starts and when it is cut short.
    if (it == markers_.end() || (it->fading && !immediate)) return;
    // The object's components are told as well, because onEnable skips those that report
    // removed().
    for (MinimapMarker* m : object.getComponents<MinimapMarker>()) m->markRemoved();
    traceRemoval(object, immediate);
    if (immediate || fadeSeconds <= 0.0f)
        markers_.erase(it);
    else
        it->fading = true;
}

bool MinimapDisplay::hasMarker(const GameObject& object) const { return marker(object) != nullptr; }

const MinimapMarkerState* MinimapDisplay::marker(const GameObject& object) const {
    auto it = findMarker(markers_, object);
    return it == markers_.end() ? nullptr : &*it;
}

// Alpha falls by dt / fadeSeconds: with a fade of 0.5 and a dt of 0.125 it loses 0.25 a call and
// the marker is erased on the fourth. If fadeSeconds drops to zero during a fade, the next call
// ends it.
void MinimapDisplay::advance(float dt) {
    for (auto& m : markers_)
        if (m.fading) m.alpha = fadeSeconds > 0.0f ? std::max(0.0f, m.alpha - dt / fadeSeconds) : 0.0f;
    markers_.erase(std::remove_if(markers_.begin(), markers_.end(),
                                  [](const MinimapMarkerState& m) { return !m.object || (m.fading && m.alpha <= 0.0f); }),
                   markers_.end());
}

void MinimapDisplay::traceRemoval(const GameObject& object, bool immediate) {
    world().trace().emit("minimap-remove", Json{{"object", object.path()}, {"immediate", immediate}});
}

void MinimapDisplay::onEnable() {
    if (auto* s = world().system<RenderSystem>()) s->add(*this);
    // Markers that were enabled before the display came up.
    for (MinimapMarker* m : world().allOfType<MinimapMarker>())
        if (m->isActiveAndEnabled() && !m->removed()) track(m->gameObject(), m->icon, m->color);
}

void MinimapDisplay::onDisable() {
    if (auto* s = world().system<RenderSystem>()) s->remove(*this);
}

MinimapDisplay* minimapDisplay(World& world) {
    auto* s = world.system<RenderSystem>();
    return s ? s->minimap() : nullptr;
}

void removeMinimapMarker(GameObject& object, bool immediate) {
    if (!object.world()) return;
    if (MinimapDisplay* d = minimapDisplay(*object.world())) d->removeMarker(object, immediate);
}

}  // namespace st
