/*
 * Three independent behaviours that report through debugLog, each with its own counter. The
 * handler names given in describe must match the strings passed to invokeRepeating and
 * cancelInvoke.
 */
#include "Demo.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <cstdio>

namespace st::demo {

void DemoClock::describe(Fields<DemoClock>& f) {
    f.field("period", &DemoClock::period);
    f.field("stopAfter", &DemoClock::stopAfter);
    f.handler("tick", &DemoClock::tick);
}

void DemoClock::start() { invokeRepeating("tick", period, period); }

// With period 1 and stopAfter 3, the third tick logs, cancels the repetition and sets the time
// scale to 0; a stopAfter of 0 or less never stops it.
void DemoClock::tick() {
    ++ticks_;
    char text[64];
    std::snprintf(text, sizeof text, "clock %.2f s", world().time());
    debugLog(text);
    if (stopAfter > 0 && ticks_ >= stopAfter) {
        cancelInvoke("tick");
        world().setTimeScale(0.0f);
    }
}

void DemoDropZone::describe(Fields<DemoDropZone>& f) { f.field("caught", &DemoDropZone::caught); }

void DemoDropZone::onTriggerEnter(Collider& other) {
    ++caught;
    debugLog("caught " + other.gameObject().name() + " (" + std::to_string(caught) + ")");
}

void DemoSpawner::describe(Fields<DemoSpawner>& f) {
    f.field("crate", &DemoSpawner::crate);
    f.field("height", &DemoSpawner::height);
    f.handler("drop", &DemoSpawner::drop);
}

void DemoSpawner::drop() {
    const float x = random().range(-1.0f, 1.0f);
    GameObject* c = world().spawn(crate, transform().position() + Vec3(x, height, 0.0f), kIdentity);
    // Nothing is counted when the spawn gives no object, so crate numbers have no gaps.
    if (!c) return;
    c->setName("Crate" + std::to_string(++spawned_));
    char at[48];
    std::snprintf(at, sizeof at, " at x %.2f", c->transform().position().x);
    debugLog("dropped " + c->name() + at);
}

void registerDemoTypes(TypeRegistry& types) {
    types.add<DemoClock>();
    types.add<DemoDropZone>();
    types.add<DemoSpawner>();
}

}  // namespace st::demo
