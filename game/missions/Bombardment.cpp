/*
 * Drops shells, bursts them and clears up the explosions, followed by a few small contact and
 * follow props. Control passes through spawned objects, not direct calls: Bombardment::update
 * times FireShell, the shell's Bomb pushes itself down in awake and bursts in onTriggerEnter, and
 * the effect spawned there schedules its own removal in Explosion::start. Each shell keeps its own
 * birth time, so shells in flight do not affect one another.
 */
#include "game/missions/Bombardment.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/terrain/TerrainDeformer.h"
#include "game/shared/Names.h"

#include <algorithm>
#include <functional>

namespace st::game {

void Bombardment::describe(Fields<Bombardment>& f) {
    f.field("shell", &Bombardment::shell);
    f.field("width", &Bombardment::width);
    f.field("depth", &Bombardment::depth);
    f.field("rate", &Bombardment::rate);
    f.field("nextLaunch", &Bombardment::nextLaunch);
    f.handler("FireShell", &Bombardment::FireShell);
}

void Bombardment::update() {
    if (!(time() > nextLaunch)) return;
    // The next launch is counted from now, not from the time that was due, so a long frame brings
    // one shell and no catch-up burst. With rate 0.5 the gap is 0.5 to 1.75 s.
    nextLaunch = static_cast<float>(time()) + rate + random().range(0.0f, 1.25f);
    FireShell();
}

void Bombardment::FireShell() {
    // The offsets run along the world axes, so turning the object turns the shells but not the
    // rectangle. A width of 20 gives x from -10 to 10.
    const float x = random().range(-0.5f * width, 0.5f * width);
    const float z = random().range(-0.5f * depth, 0.5f * depth);
    const Vec3 position = transform().position() + Vec3(1, 0, 0) * x + Vec3(0, 0, 1) * z;
    world().spawn(shell, position, transform().rotation());
}

void Bomb::describe(Fields<Bomb>& f) {
    f.field("additionalDownwardForce", &Bomb::additionalDownwardForce);
    f.field("explosion", &Bomb::explosion);
    f.field("maxLifetime", &Bomb::maxLifetime);
    f.field("floorHeight", &Bomb::floorHeight);
}

void Bomb::awake() {
    born_ = time();
    if (auto* body = gameObject().getComponent<RigidBody>())
        body->addForce(Vec3(0, -1, 0) * additionalDownwardForce, ForceMode::Force);
}

void Bomb::update() {
    if (transform().position().y < floorHeight || time() - born_ > maxLifetime) world().destroy(gameObject());
}

void Bomb::onTriggerEnter(Collider& other) {
    // A contact can still arrive after the shell has been marked destroyed; without this test it
    // would burst a second time.
    if (gameObject().destroyed()) return;
    const Vec3 at = transform().position();
    world().spawn(explosion, at, transform().rotation());
    if (auto* deformer = other.gameObject().getComponent<TerrainDeformer>()) deformer->DestroyTerrain(at, 10.0f);
    world().destroy(gameObject());
}

float Explosion::effectLength() const {
    if (lifetime > 0.0f) return lifetime;
    float longest = 0.0f;
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        // Looping effects have no end to wait for: one-shot durations of 1.5 and 3 s beside a 10 s
        // loop give 3.
        for (const ParticleEffect* p : o.getComponents<ParticleEffect>())
            if (!p->loop) longest = std::max(longest, p->duration);
        for (const Transform* c : o.transform().children()) visit(c->gameObject());
    };
    visit(gameObject());
    // An explosion with only looping effects (or none) still goes.
    return longest > 0.0f ? longest : 2.0f;
}

void Explosion::start() { world().destroy(gameObject(), effectLength()); }

void AnimatorController::onCollisionEnter(const Collision& c) {
    if (c.otherTag() != tags::Enemy) return;
    Fade.setActive(true);
    startRoutine(Wait());
}

Routine AnimatorController::Wait() {
    co_await wait(3.0);
    Fade.setActive(false);
}

void CubeFollow::update() {
    GameObject* leader = cube.get();
    auto* agent = gameObject().getComponent<NavMeshAgent>();
    // With either one missing, the agent keeps the destination it was last given.
    if (!leader || !agent) return;
    agent->setDestination(leader->transform().position());
}

void DestroyCube::onCollisionEnter(const Collision& c) {
    if (c.otherTag() == tags::Spinner) world().destroy(gameObject());
}

}  // namespace st::game
