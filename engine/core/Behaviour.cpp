/*
 * Forwards a behaviour's scheduling, routine, log, clock and random calls to the world its object
 * lives in. Handler names are looked up in the type's description first, so an unknown name is
 * logged and nothing is queued. Outside a world the scheduling, routine and log calls do nothing,
 * while the clock and random shortcuts throw through world().
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace st {

void Behaviour::invoke(std::string_view name, float delay, const Arg& arg) {
    if (!inWorld() || destroyed()) return;
    const HandlerInfo* h = typeInfo().handler(name);
    if (!h) {
        debugError("invoke: " + typeInfo().name + " has no handler '" + std::string(name) + "'");
        return;
    }
    // The due time is absolute on the world clock: at time 10 a delay of 2 gives 12. The 0.0 marks
    // a single call; invokeRepeating passes its rate there and refuses 0.
    world().scheduler().add(*this, *h, world().time() + delay, 0.0, arg);
}

void Behaviour::invokeRepeating(std::string_view name, float delay, float rate) {
    if (!inWorld() || destroyed()) return;
    const HandlerInfo* h = typeInfo().handler(name);
    if (!h) {
        debugError("invokeRepeating: " + typeInfo().name + " has no handler '" + std::string(name) + "'");
        return;
    }
    if (rate <= 0.0f) {
        debugError("invokeRepeating: rate must be above 0 for '" + std::string(name) + "'");
        return;
    }
    world().scheduler().add(*this, *h, world().time() + delay, rate, {});
}

void Behaviour::cancelInvoke(std::string_view name) {
    // The scheduler takes an empty name as every call of this behaviour, so an empty name given
    // here is swapped for "\x01" to keep it from cancelling them all.
    if (inWorld()) world().scheduler().cancel(*this, name.empty() ? std::string_view("\x01") : name);
}

void Behaviour::cancelInvoke() {
    if (inWorld()) world().scheduler().cancel(*this, {});
}

bool Behaviour::isInvoking(std::string_view name) const {
    return inWorld() && world().scheduler().pending(*this, name.empty() ? std::string_view("\x01") : name);
}

RoutineId Behaviour::startRoutine(Routine routine) {
    if (!inWorld() || destroyed()) return 0;
    return world().startRoutine(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) {
    if (inWorld()) world().stopRoutine(id);
}

void Behaviour::stopAllRoutines() {
    if (inWorld()) world().stopRoutinesOf(*this);
}

void Behaviour::debugLog(const std::string& text) const {
    if (inWorld()) world().log().debugLog(text);
}

void Behaviour::debugError(const std::string& text) const {
    if (inWorld()) world().log().debugError(text);
}

double Behaviour::time() const { return world().time(); }
float Behaviour::deltaTime() const { return world().deltaTime(); }
Random& Behaviour::random() const { return world().random(); }

}  // namespace st
