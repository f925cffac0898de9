// Behaviours of the demo scene, which shows the engine's pieces working together before the
// game's own scenes exist: a clock that logs, a drop zone that counts what falls into it, and a
// button that spawns more crates.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st::demo {

// Logs the game clock every `period` seconds and stops the clock after `stopAfter` ticks.
class DemoClock : public Behaviour {
    ST_COMPONENT(DemoClock)
public:
    float period = 1.0f;
    int stopAfter = 0;  // 0: never
    static void describe(Fields<DemoClock>& f);
    void start() override;
    void tick();

private:
    int ticks_ = 0;
};

// A trigger zone that logs every body entering it.
class DemoDropZone : public Behaviour {
    ST_COMPONENT(DemoDropZone)
public:
    int caught = 0;
    static void describe(Fields<DemoDropZone>& f);
    void onTriggerEnter(Collider& other) override;
};

// Spawns a copy of `crate` above its own position each time `drop` is called.
class DemoSpawner : public Behaviour {
    ST_COMPONENT(DemoSpawner)
public:
    ObjectLink crate;
    float height = 6.0f;
    static void describe(Fields<DemoSpawner>& f);
    void drop();
    void onTap() override { drop(); }

private:
    int spawned_ = 0;
};

void registerDemoTypes(TypeRegistry& types);

}  // namespace st::demo
