#include "game/level/SpinnerScript.h"

#include "engine/core/World.h"

namespace st::game {

namespace {
constexpr float kLifetime = 3.0f;       // seconds of game clock from the start
constexpr float kAfterContact = 0.5f;  // seconds of game clock after a solid contact
}  // namespace

void SpinnerScript::describe(Fields<SpinnerScript>& f) {
    f.state("par", &SpinnerScript::par);
    f.field("Camera", &SpinnerScript::Camera);
    f.field("MainCamera", &SpinnerScript::MainCamera);
    f.handler("destroy", &SpinnerScript::destroy);
    f.handler("cam", &SpinnerScript::cam);
}

void SpinnerScript::start() {
    par.set(gameObject().getComponent<ParticleEffect>());
    invoke("destroy", kLifetime);
}

void SpinnerScript::onCollisionEnter(const Collision& /*c*/) {
    par.call(&ParticleEffect::play);
    invoke("destroy", kAfterContact);
}

void SpinnerScript::destroy() { world().destroy(gameObject()); }

void SpinnerScript::cam() { MainCamera.setActive(true); }

}  // namespace st::game
