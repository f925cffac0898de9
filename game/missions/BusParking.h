// The bus-parking mission. `busparking` leads the player through an ordered list of stops: an
// arrow (Waypoint) faces the current one; when an object tagged "Target" enters the mission's
// trigger volume the stop counts as reached, the arrow moves on, and a short sequence plays: the
// fade comes up, one door is hidden and another shown, the passenger walks off and disappears, a
// panel shows, and the fade goes while the main camera comes on.
//
// A collider that rests in the volume reports a stay every physics step; each kind of stay
// routine (Wait1 for a "Target", Wait2 for any collider) has at most one instance pending, so a
// bus parked at a stop keeps two routines, not one more per step.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/navigation/NavMeshAgent.h"

#include <vector>

namespace st::game {

// The arrow: faces its target every frame.
class Waypoint : public Behaviour {
    ST_COMPONENT(Waypoint)
public:
    ObjectLink target;  // what the arrow faces

    static void describe(Fields<Waypoint>& f) {
        f.field("target", &Waypoint::target);
        f.handler("lookat", &Waypoint::lookat);
    }
    void lookat(ObjectLink point) { target = point; }
    void update() override;
};

// The passenger: on request starts its walk and heads for a destination.
class PassengerWalk : public Behaviour {
    ST_COMPONENT(PassengerWalk)
private:
    ComponentLink<NavMeshAgent> agent;  // the object's own, taken on the first frame
    ComponentLink<Animator> ani;        // the object's own, taken at creation

public:
    static void describe(Fields<PassengerWalk>& f) {
        f.field("agent", &PassengerWalk::agent);
        f.field("ani", &PassengerWalk::ani);
        f.handler("_Destination", &PassengerWalk::_Destination);
    }
    void awake() override;
    void start() override;
    // Walk flag "IsWaking" on, then the agent sent to the object's current position.
    void _Destination(ObjectLink destination);
};

class busparking : public Behaviour {
    ST_COMPONENT(busparking)
public:
    ObjectLink otherobj;                // the arrow object
    ComponentLink<PassengerWalk> Passenger;

private:
    ComponentLink<PassengerWalk> people;  // the walking behaviour on Passenger's object

public:
    std::vector<ObjectLink> points;     // the stops, in the order they are to be reached

private:
    ComponentLink<Waypoint> targetpoints;  // the arrow's behaviour

public:
    ObjectLink target;                  // where the passenger walks to

private:
    int i = 0;                          // the stop the arrow aims at

public:
    ObjectLink fade;
    ObjectLink door1;                   // shown by Wait1
    ObjectLink door;                    // hidden by Wait
    ObjectLink mainCamera;              // activated by Wait2
    ObjectLink panel;                   // shown by Wait1

    static void describe(Fields<busparking>& f);

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onDisable() override;

    int stopIndex() const { return i; }

private:
    Routine Wait();
    Routine Wait1();
    Routine Wait2();
    Routine Wait3();
    bool wait1Pending_ = false;
    bool wait2Pending_ = false;
};

// A camera mount inside the bus that keeps facing its target.
class Camerainsidebus : public Behaviour {
    ST_COMPONENT(Camerainsidebus)
public:
    ObjectLink target;

    static void describe(Fields<Camerainsidebus>& f) { f.field("target", &Camerainsidebus::target); }
    void update() override;
};

// Shows a fade object for 3 s whenever a "Passenger" touches it.
class AnimatorController1 : public Behaviour {
    ST_COMPONENT(AnimatorController1)
public:
    ObjectLink Fade;

    static void describe(Fields<AnimatorController1>& f) { f.field("Fade", &AnimatorController1::Fade); }
    void onCollisionEnter(const Collision& c) override;

private:
    Routine Wait();
};

// Closes a task image when asked.
class TaskCloseScript : public Behaviour {
    ST_COMPONENT(TaskCloseScript)
public:
    ObjectLink image;

    static void describe(Fields<TaskCloseScript>& f) {
        f.field("image", &TaskCloseScript::image);
        f.handler("close", &TaskCloseScript::close);
    }
    void close() { image.setActive(false); }
};

}  // namespace st::game
