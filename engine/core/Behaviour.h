// Base of the game's behaviours: the moments the host calls them at, scheduling by handler name,
// timed routines, and shortcuts to the world's services.
#pragma once

#include "engine/core/Arg.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace st {

class Collider;
struct Collision;
class GameObject;
class Random;
template <class T>
class Fields;

class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }

    // start runs once, before the first fixedUpdate, update or contact callback.
    virtual void start() {}
    // The default bodies mark the call as unwanted, so the world stops making it.
    virtual void update() { wants_ &= ~kWantsUpdate; }
    virtual void fixedUpdate() { wants_ &= ~kWantsFixedUpdate; }
    virtual void lateUpdate() { wants_ &= ~kWantsLateUpdate; }

    // Physics: trigger events reach the trigger collider's own object; solid contacts reach the
    // collider's object and, for a collider on a child of a body, the body's object too.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*c*/) {}
    virtual void onCollisionStay(const Collision& /*c*/) {}
    virtual void onCollisionExit(const Collision& /*c*/) {}
    // The player tapped this object (a UI control or an object with a collider).
    virtual void onTap() {}
    virtual void onApplicationQuit() {}

    // Calls this behaviour's handler `name` after `delay` seconds of game clock.
    void invoke(std::string_view name, float delay, const Arg& arg = {});
    // First call after `delay`, then every `rate` seconds until cancelled.
    void invokeRepeating(std::string_view name, float delay, float rate);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();  // all of this behaviour's pending calls
    bool isInvoking(std::string_view name) const;

    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Shortcuts.
    void debugLog(const std::string& text) const;
    void debugError(const std::string& text) const;
    double time() const;
    float deltaTime() const;
    Random& random() const;

    bool started() const { return started_; }

    static void describe(Fields<Behaviour>&) {}

private:
    friend class World;
    static constexpr uint8_t kWantsUpdate = 1, kWantsFixedUpdate = 2, kWantsLateUpdate = 4;
    uint8_t wants_ = kWantsUpdate | kWantsFixedUpdate | kWantsLateUpdate;
    // Position in the world's behaviour lists (all, then one per frame call).
    size_t slot_[4] = {0, 0, 0, 0};
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace st
