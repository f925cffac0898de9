// An engine service that takes part in the frame (physics, animation, navigation, UI, audio).
// The world calls each system at its place in the frame order; systems are found by type.
#pragma once

namespace st {

class World;

class System {
public:
    virtual ~System() = default;
    // 1. Input is read.
    virtual void readInput(World&) {}
    // 3. After the behaviours' fixedUpdate of one physics step: step the simulation, report contacts.
    virtual void physicsStep(World&, float /*dt*/) {}
    // 4. Taps and UI button events.
    virtual void pointerEvents(World&) {}
    // 7. Animators.
    virtual void animate(World&, float /*dt*/) {}
    // 8. Navigation agents.
    virtual void navigate(World&, float /*dt*/) {}
    // After delayed destroys, at the very end of the frame.
    virtual void endFrame(World&) {}
    // The scene's objects are about to be destroyed for a scene change.
    virtual void sceneUnloading(World&) {}
};

}  // namespace st
