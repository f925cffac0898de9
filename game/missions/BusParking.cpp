/*
 * Runs the stops of a parking route and the timed scene at each of them. The index i ties it
 * together: update hands points[i] to the arrow, and onTriggerEnter advances i and starts Wait and
 * Wait3, while onTriggerStay starts Wait1 and Wait2. Counted from arrival, the effects come at
 * about 1 s (fade up), 2 s (passenger walks), 4 s (passenger hidden) and 5 s (fade off, main
 * camera on).
 */
#include "game/missions/BusParking.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/shared/Names.h"

#include <string>

namespace st::game {

void Waypoint::update() {
    if (GameObject* t = target.get()) transform().lookAt(t->transform().position());
}

void PassengerWalk::awake() { ani.set(gameObject().getComponent<Animator>()); }

void PassengerWalk::start() { agent.set(gameObject().getComponent<NavMeshAgent>()); }

// The walk flag is raised even when the destination is empty. The position is read once, so a
// destination that moves later is not followed; the agent link is filled in start, so a call
// before then cannot steer it.
void PassengerWalk::_Destination(ObjectLink destination) {
    ani.call(&Animator::setBool, "IsWaking", true);
    GameObject* d = destination.get();
    if (!d) return;
    const Vec3 p = d->transform().position();
    agent.with([&](NavMeshAgent& a) { a.setDestination(p); });
}

void busparking::describe(Fields<busparking>& f) {
    f.field("otherobj", &busparking::otherobj);
    f.field("Passenger", &busparking::Passenger);
    f.field("people", &busparking::people);
    f.field("points", &busparking::points);
    f.field("targetpoints", &busparking::targetpoints);
    f.field("target", &busparking::target);
    f.field("i", &busparking::i);
    f.field("fade", &busparking::fade);
    f.field("door1", &busparking::door1);
    f.field("door", &busparking::door);
    f.field("mainCamera", &busparking::mainCamera);
    f.field("panel", &busparking::panel);
}

void busparking::awake() {
    targetpoints.set(otherobj.getComponent<Waypoint>());
    PassengerWalk* p = Passenger.get();
    people.set(p ? p->gameObject().getComponent<PassengerWalk>() : nullptr);
}

// Overrides any value loaded for the described field i, so the route begins at the first stop.
void busparking::start() { i = 0; }

void busparking::update() {
    // After the last stop i equals points.size(); the arrow then keeps the point it was last
    // given.
    if (i < 0 || i >= static_cast<int>(points.size())) return;
    targetpoints.call(&Waypoint::lookat, points[i]);
}

void busparking::onTriggerEnter(Collider& other) {
    if (!other.gameObject().hasTag(tags::Target)) return;
    debugLog("hi" + std::to_string(i));
    // Guards points[i] below. Once the route is done, further entries start neither Wait nor
    // Wait3.
    if (i < 0 || i >= static_cast<int>(points.size())) return;
    debugLog("value of areay" + points[i].name());
    ++i;
    startRoutine(Wait());
    startRoutine(Wait3());
}

void busparking::onTriggerStay(Collider& other) {
    if (other.gameObject().hasTag(tags::Target) && !wait1Pending_) startRoutine(Wait1());
    if (!wait2Pending_) startRoutine(Wait2());
}

// Routines end with the object; the next activation may start them afresh.
void busparking::onDisable() { wait1Pending_ = wait2Pending_ = false; }

Routine busparking::Wait() {
    co_await wait(1.0);
    fade.setActive(true);
    door.setActive(false);
}

// The flag drops before the effects, so a "Target" that stays inside starts another round about
// every 2 s. A routine cut off during the wait never lowers it, which is why onDisable does.
Routine busparking::Wait1() {
    wait1Pending_ = true;
    co_await wait(2.0);
    wait1Pending_ = false;
    people.call(&PassengerWalk::_Destination, target);
    door1.setActive(true);
    panel.setActive(true);
}

Routine busparking::Wait2() {
    wait2Pending_ = true;
    co_await wait(5.0);
    wait2Pending_ = false;
    fade.setActive(false);
    mainCamera.setActive(true);
}

Routine busparking::Wait3() {
    co_await wait(4.0);
    Passenger.with([](PassengerWalk& p) { p.gameObject().setActive(false); });
}

void Camerainsidebus::update() {
    if (GameObject* t = target.get()) transform().lookAt(t->transform().position());
}

void AnimatorController1::onCollisionEnter(const Collision& c) {
    if (c.otherTag() != tags::Passenger) return;
    Fade.setActive(true);
    startRoutine(Wait());
}

Routine AnimatorController1::Wait() {
    co_await wait(3.0);
    Fade.setActive(false);
}

}  // namespace st::game
