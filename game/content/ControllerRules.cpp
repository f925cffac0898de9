// The content check's rules for animation: every Animator's controller file reads, its state
// behaviours are registered state behaviours with the fields the data gives, every clip event has
// a receiver on the animated object, and the controller has the parameters, states, events and
// state behaviours that the behaviours driving it use.
#include "game/content/CheckContext.h"

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "game/enemies/BruteDetectScript.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/DetectPlayer.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/GunShoot.h"
#include "game/level/GameManager.h"
#include "game/level/HumanScript.h"
#include "game/level/PlayerScript.h"

#include <utility>
#include <vector>

namespace st::game::check {

namespace {

// What a driver of an animator relies on in its controller.
struct Needs {
    // A parameter must match in name and type; the other three lists match by name alone.
    std::vector<std::pair<std::string, ParameterType>> parameters;
    std::vector<std::string> states;
    std::vector<std::string> events;         // raised by some clip
    std::vector<std::string> stateBehaviours;  // carried by some state
};

// Like the tables after it, this one is a function-local static: built on the first call, then
// handed out by reference. The braces follow the member order of Needs: parameters, states,
// events, state behaviours.
const Needs& giantNeeds() {
    static const Needs n{{{"Run", ParameterType::Bool}, {"TurnRight", ParameterType::Bool},
                          {"TurnLeft", ParameterType::Bool}, {"Jump", ParameterType::Bool},
                          {"Dance", ParameterType::Bool}, {"Death", ParameterType::Bool},
                          {"Punch", ParameterType::Trigger}, {"Kick", ParameterType::Trigger},
                          {"Throw", ParameterType::Trigger}},
                         // The magic attacks play their states by name (attack 16 plays "Attack6").
                         {"Hitimpact", "Attack1", "Attack2", "Attack3", "Attack4", "Attack5", "Attack6", "Attack7",
                          "Attack8", "Attack9", "Attack10", "Attack11", "Attack12"},
                         {"CollisionOn", "CollisionOff", "CollisionOnK", "CollisionOffK", "particlePlay", "ground",
                          "waitG", "downForce", "Throw"},
                         {"BruteBehaviourScript"}};
    return n;
}
// Kick is wanted here as a state, while the giant's table wants it as a Trigger parameter, so a
// controller that has it only as a parameter still gets a finding.
const Needs& humanNeeds() {
    static const Needs n{{{"Speed", ParameterType::Float}, {"SpeedN", ParameterType::Float},
                          {"Jump", ParameterType::Bool}, {"Death", ParameterType::Bool}},
                         {"Attack", "Kick", "Hitimpact"},
                         {"Force", "CollisionOn", "CollisionOff", "CollisionOnK", "CollisionOffK"},
                         {"HumanBehaviourScript"}};
    return n;
}
// The tables differ in one event: a gunman's clips must also raise FinalShoot.
const Needs& soldierNeeds(bool gunman) {
    static const Needs brawler{{{"Death", ParameterType::Bool}}, {"GotHit"}, {"EnemyAttack", "EnemyAttackOff"},
                               {"EnemyBehaviourScript"}};
    static const Needs rifle{{{"Death", ParameterType::Bool}}, {"GotHit"}, {"EnemyAttack", "EnemyAttackOff", "FinalShoot"},
                             {"EnemyBehaviourScript"}};
    return gunman ? rifle : brawler;
}
// The empty last list means no state behaviour is demanded of a brute.
const Needs& bruteNeeds() {
    static const Needs n{{{"Death", ParameterType::Bool}}, {"GotHit"}, {"EnemyAttack", "EnemyAttackOff"}, {}};
    return n;
}
const Needs& meleeDetectionNeeds() {
    static const Needs n{{{"Run", ParameterType::Bool}, {"Shoot", ParameterType::Bool}, {"Punch", ParameterType::Trigger}}, {}, {}, {}};
    return n;
}
const Needs& rangedDetectionNeeds() {
    static const Needs n{{{"Run", ParameterType::Bool}, {"Shoot", ParameterType::Bool}}, {}, {}, {}};
    return n;
}
// Shoot is left out, so a brute's controller gets no finding for lacking it.
const Needs& bruteDetectionNeeds() {
    static const Needs n{{{"Run", ParameterType::Bool}, {"Punch", ParameterType::Trigger}}, {}, {}, {}};
    return n;
}
const Needs& flightNeeds() {
    static const Needs n{{{"Fly", ParameterType::Bool}}, {}, {}, {}};
    return n;
}

std::string controllerPlace(const Animator& a) { return "controller " + a.controller; }

// Reports each gap on its own, so one call can add several findings. They are filed under the
// Animator's object, which need not be the one holding the driver; the driver's name in the
// message shows where the demand comes from.
void checkNeeds(const Animator& a, const AnimatorController& c, const std::string& driver, const Needs& n,
                const Context& cx) {
    auto say = [&](const std::string& what) {
        cx.problem(a.gameObject(), driver + " needs " + what + " in " + controllerPlace(a));
    };
    // A negative index means the name is missing; otherwise it selects the entry whose type is
    // compared. For example, a giant's Punch declared as a Bool is found, then reported for its
    // type and not as absent.
    for (const auto& [name, type] : n.parameters) {
        const int i = c.findParameter(name);
        if (i < 0)
            say(std::string("the ") + parameterTypeName(type) + " parameter \"" + name + "\"");
        else if (c.parameters[static_cast<size_t>(i)].type != type)
            say("\"" + name + "\" to be a " + parameterTypeName(type) + " parameter");
    }
    for (const std::string& s : n.states)
        if (c.findState(s) < 0) say("the state \"" + s + "\"");
    for (const std::string& e : n.events) {
        // One clip in any state is enough: an event raised by a single state meets the need for
        // the whole controller.
        bool raised = false;
        for (const StateDef& s : c.states)
            for (const ClipEvent& ev : s.events) raised = raised || ev.function == e;
        if (!raised) say("a clip event \"" + e + "\"");
    }
    for (const std::string& b : n.stateBehaviours) {
        bool carried = false;
        for (const StateDef& s : c.states)
            for (const BehaviourSpec& wanted : s.behaviours) carried = carried || wanted.type == b;
        if (!carried) say("states that carry " + b);
    }
}

// The controller's own soundness on this object: state behaviours and event receivers.
void checkController(const Animator& a, const AnimatorController& c, const Context& cx) {
    const GameObject& o = a.gameObject();
    for (const StateDef& s : c.states) {
        for (const BehaviourSpec& wanted : s.behaviours) {
            const TypeInfo* t = cx.types->find(wanted.type);
            // A trial instance is made because the cast needs a real object to tell a state
            // behaviour from other registered components. An unknown type, or one without a create
            // function, leaves it null and ends in the same finding.
            std::shared_ptr<Component> made = t && t->create ? t->create() : nullptr;
            if (!made || !dynamic_cast<StateMachineBehaviour*>(made.get())) {
                cx.problem(o, controllerPlace(a) + ", state \"" + s.name + "\": \"" + wanted.type +
                                  "\" is not a registered state behaviour");
                // t may be null at this point, and the field check below dereferences it.
                continue;
            }
            // Only the key is looked up, so a value of the wrong kind under a known name is not
            // reported here.
            for (auto it = wanted.fields.begin(); it != wanted.fields.end(); ++it)
                if (!t->field(it.key()))
                    cx.problem(o, controllerPlace(a) + ", state \"" + s.name + "\": " + wanted.type + " has no field \"" +
                                      it.key() + "\"");
        }
        for (const ClipEvent& e : s.events) {
            // Handlers are sought among the animated object's own components, so one on a parent
            // or child does not count. An event without a receiver is reported for each clip event
            // that raises it.
            bool received = false;
            for (const auto& comp : o.components()) received = received || comp->typeInfo().handler(e.function);
            if (!received)
                cx.problem(o, controllerPlace(a) + ", state \"" + s.name + "\": nothing on the object receives the event \"" +
                                  e.function + "\"");
        }
    }
}

// Null covers a missing Animator, an empty controller name and an unreadable file. The last two
// are reported by checkAnimators when it visits the Animator's own object, so staying silent here
// avoids repeating them for each driver.
const AnimatorController* controllerOf(const Animator* a, const Context& cx) {
    if (!a || a->controller.empty()) return nullptr;
    return cx.controllers->get(a->controller);
}

void drive(const Animator* a, const std::string& driver, const Needs& n, const Context& cx) {
    if (const AnimatorController* c = controllerOf(a, cx)) checkNeeds(*a, *c, driver, n, cx);
}

}  // namespace

// Works in two passes: each Animator on the object is checked against its own controller, then
// each driver script is matched with the Animator it uses, which may sit on another object. Both
// cx.types and cx.controllers must be set.
void checkAnimators(const GameObject& o, const Context& cx) {
    for (const Animator* a : o.getComponents<Animator>()) {
        if (a->controller.empty()) {
            cx.problem(o, "Animator.controller is empty");
            continue;
        }
        const AnimatorController* c = cx.controllers->get(a->controller);
        if (!c) {
            // The failed get has already stored a reason under this path, so the lookup finds it
            // and adds no empty entry.
            cx.problem(o, "Animator.controller \"" + a->controller + "\" cannot be read: " + cx.controllers->failed[a->controller]);
            continue;
        }
        // The insertion succeeds only the first time a path is seen. Ten objects sharing a
        // controller give its warnings once, under the first of them, while checkController still
        // runs for all ten because their receivers can differ.
        if (cx.controllers->warned.insert(a->controller).second)
            for (const std::string& w : c->warnings)
                cx.problem(o, "warning: Animator.controller \"" + a->controller + "\": " + w);
        checkController(*a, *c, cx);
    }
    const Animator* own = o.getComponent<Animator>();
    if (o.getComponent<PlayerScript>()) drive(own, "PlayerScript", giantNeeds(), cx);
    if (o.getComponent<HumanScript>()) drive(own, "HumanScript", humanNeeds(), cx);
    if (const auto* e = o.getComponent<EnemyScript>()) {
        // Either sign is enough: with shootSpeed at 0, a GunShoot on the object still selects the
        // rifle table.
        const bool gunman = e->shootSpeed > 0.0f || o.getComponent<GunShoot>();
        // The linked Animator is used only when the object has none of its own.
        drive(own ? own : e->anim.get(), "EnemyScript", soldierNeeds(gunman), cx);
    }
    if (o.getComponent<BruteEnemyScript>()) drive(own, "BruteEnemyScript", bruteNeeds(), cx);
    if (const auto* d = o.getComponent<DetectPlayer>()) drive(d->anim.get(), "DetectPlayer", meleeDetectionNeeds(), cx);
    if (const auto* d = o.getComponent<EnemyShoot>()) drive(d->anim.get(), "EnemyShoot", rangedDetectionNeeds(), cx);
    if (o.getComponent<BruteDetectScript>())
        drive(o.getComponentInParent<Animator>(), "BruteDetectScript", bruteDetectionNeeds(), cx);
    if (const auto* g = o.getComponent<GameManager>()) drive(g->anim.get(), "GameManager (fly mode)", flightNeeds(), cx);
}

}  // namespace st::game::check
