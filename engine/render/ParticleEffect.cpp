/*
 * Keeps a small state machine around playing_, which play, stop and advance test first, so a
 * repeated play or stop changes and traces nothing.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace st {

void ParticleEffect::trace(const char* event) {
    world().trace().emit("particles", Json{{"object", gameObject().path()}, {"event", event}});
}

void ParticleEffect::play() {
    if (playing_ || !isActiveAndEnabled()) return;
    playing_ = true;
    age_ = 0.0f;
    ++plays_;
    trace("play");
}

void ParticleEffect::stop() {
    if (!playing_) return;
    playing_ = false;
    // A stop on an inactive object still clears the flag but leaves no trace.
    if (isActiveAndEnabled()) trace("stop");
}

void ParticleEffect::advance(float dt) {
    if (!playing_) return;
    age_ += dt;
    // With duration 1, an age of 0.99 plus a 0.02 step gives 1.01 and ends the burst.
    if (!loop && age_ >= duration) {
        playing_ = false;
        trace("end");
    }
}

void ParticleEffect::onEnable() {
    if (auto* s = world().system<RenderSystem>()) s->add(*this);
    if (playOnAwake) play();
}

void ParticleEffect::onDisable() {
    // Switching an effect off clears it without a trace; the object's switch is its own event.
    playing_ = false;
    if (auto* s = world().system<RenderSystem>()) s->remove(*this);
}

}  // namespace st
