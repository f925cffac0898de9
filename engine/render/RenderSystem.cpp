/*
 * Holds plain pointers to effects and displays, so each must be removed before it is destroyed or
 * animate would follow a dangling pointer.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/MinimapDisplay.h"
#include "engine/render/ParticleEffect.h"

#include <algorithm>

namespace st {

namespace {
template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

void RenderSystem::animate(World&, float dt) {
    // Ageing raises no callbacks, so the lists cannot change underneath.
    for (ParticleEffect* p : particles_) p->advance(dt);
    for (MinimapDisplay* d : displays_) d->advance(dt);
}

void RenderSystem::add(ParticleEffect& p) {
    // A second entry would age the effect twice a frame.
    if (std::find(particles_.begin(), particles_.end(), &p) == particles_.end()) particles_.push_back(&p);
}

void RenderSystem::remove(ParticleEffect& p) { eraseOne(particles_, &p); }

void RenderSystem::add(MinimapDisplay& d) {
    // Erasing first moves a display added again to the back, where minimap() looks: A, B becomes
    // B, A.
    eraseOne(displays_, &d);
    displays_.push_back(&d);
}

void RenderSystem::remove(MinimapDisplay& d) { eraseOne(displays_, &d); }

MinimapDisplay* RenderSystem::minimap() const { return displays_.empty() ? nullptr : displays_.back(); }

}  // namespace st
