/*
 * Plays a controller's state machine on one game object. The setters write into an array parallel
 * to the controller's parameters, and play only leaves a request; update then works in a fixed
 * order: pending play, state entry, clip time with its events and root motion, state behaviours,
 * and at most one transition. Callbacks may destroy or disable the animator or abort the frame, so
 * enterState, advance and forEachStateBehaviour return false when update must stop. The controller
 * is loaded on first need, and bind starts its state machine afresh.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipEvents.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace st {

namespace {

// Fills a state behaviour's fields from controller data; problems go to the log.
class BehaviourFieldReader : public FieldReader {
public:
    BehaviourFieldReader(Log& log, std::string where) : log_(log), where_(std::move(where)) {}
    GameObject* resolveObject(const Json&) override {
        warning("object links cannot be set from controller data");
        return nullptr;
    }
    void error(const std::string& message) override { log_.debugError(place() + ": " + message); }
    void warning(const std::string& message) override { log_.debugLog(place() + ": " + message); }
    void pushPath(const std::string& part) override { path_.push_back(part); }
    void popPath() override { path_.pop_back(); }

private:
    // With the path parts "offset" and "x" open, the place is where_ followed by ".offset.x".
    std::string place() const {
        std::string p = where_;
        for (const auto& part : path_) p += "." + part;
        return p;
    }
    Log& log_;
    std::string where_;
    std::vector<std::string> path_;
};

// Passed by advance for a state whose rootMotion.any is false, so other fields set in such a def
// have no effect.
const RootMotionDef kNoRootMotion{};

}  // namespace

std::string Animator::who() const { return "Animator on " + (hasOwner() ? gameObject().path() : std::string("?")); }

// Callers prefix the key with its kind ("parameter:", "state:", "event:"), so a state and a
// parameter of the same name are each noted.
void Animator::noteOnce(std::set<std::string, std::less<>>& seen, std::string_view key, const std::string& text) const {
    if (seen.find(key) != seen.end()) return;
    seen.emplace(key);
    if (inWorld()) world().log().debugLog(text);
}

// ---------------------------------------------------------------- controller

void Animator::useController(std::shared_ptr<const AnimatorController> c) {
    // Clearing controller_ and loadTried_ lets ensureController bind again; outside a world that
    // waits for a later call. Binding puts the parameters back to their defaults, and the state
    // that was playing gets no onStateExit. After a null argument the `controller` file is loaded
    // instead.
    provided_ = std::move(c);
    controller_.reset();
    loadTried_ = false;
    if (inWorld()) ensureController();
}

// Returns whether a controller is bound, binding one if need be; one given to useController wins
// over the file. loadTried_ is set before the attempt, so a failed load is logged once and not
// repeated every frame. Assigning `controller` after that changes nothing by itself, while a call
// made outside a world does not count as a try.
bool Animator::ensureController() {
    if (controller_) return true;
    if (loadTried_ || !inWorld()) return false;
    loadTried_ = true;
    if (provided_) {
        bind(provided_);
        return true;
    }
    if (controller.empty()) return false;
    AnimationSystem* sys = world().system<AnimationSystem>();
    if (!sys) {
        world().log().debugError(who() + ": no animation system in this world");
        return false;
    }
    bool fresh = false;
    const ControllerCache::Entry& e = sys->load(controller, &fresh);
    // Told once, by the animator that read the file, as scene files' warnings are.
    if (fresh && e.controller)
        for (const std::string& w : e.controller->warnings)
            world().log().debugLog(who() + ": controller \"" + controller + "\": warning: " + w);
    // Unlike the warnings, a failed load is reported by each animator that asks for the file.
    if (!e.controller) {
        world().log().debugError(who() + ": controller \"" + controller + "\": " + e.error);
        return false;
    }
    bind(e.controller);
    return true;
}

// Rebuilds what is indexed by the controller: values_ runs parallel to its parameters and
// behaviours_ to its states. The controller is shared and const, so parameter values and behaviour
// objects are held here, per animator. A behaviour that cannot be made, or a field that cannot be
// set, is logged and left out, and the rest still binds.
void Animator::bind(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    const AnimatorController& ac = *controller_;
    values_.clear();
    for (const ParameterDef& p : ac.parameters) values_.push_back(Value{p.b, p.f, p.i});
    behaviours_.assign(ac.states.size(), {});
    for (size_t s = 0; s < ac.states.size(); ++s) {
        for (const BehaviourSpec& wanted : ac.states[s].behaviours) {
            const std::string where = ac.name + ": state \"" + ac.states[s].name + "\": " + wanted.type;
            const TypeInfo* info = world().types().find(wanted.type);
            std::shared_ptr<StateMachineBehaviour> b;
            // The cast gives null for a registered type that is not a StateMachineBehaviour;
            // whether info is null then tells the two failures apart in the message.
            if (info && info->create) b = std::dynamic_pointer_cast<StateMachineBehaviour>(info->create());
            if (!b) {
                world().log().debugError(where + (info ? " is not a state behaviour" : " is not a registered type"));
                continue;
            }
            BehaviourFieldReader reader(world().log(), where);
            for (auto it = wanted.fields.begin(); it != wanted.fields.end(); ++it) {
                const FieldInfo* f = info->field(it.key());
                if (!f) {
                    world().log().debugError(where + ": no field \"" + it.key() + "\"");
                    continue;
                }
                if (f->state) {
                    world().log().debugLog(where + ": \"" + it.key() + "\" is the behaviour's own state, not a tuning: left out");
                    continue;
                }
                reader.pushPath(it.key());
                f->read(*b, it.value(), reader);
                reader.popPath();
            }
            behaviours_[s].push_back(std::move(b));
        }
    }
    // The default state is current from here on but not entered, so its entry behaviours wait for
    // the next update. A waiting play request is dropped because its index belongs to the previous
    // controller.
    current_ = ac.defaultState;
    entered_ = false;
    stateTime_ = 0.0;
    pendingPlay_.reset();
    rootMotion_.reset();
}

// ---------------------------------------------------------------- parameters

Animator::Value* Animator::parameter(std::string_view name, ParameterType type) {
    // Finds the live value behind a name, or null when there is no controller, no such parameter
    // or one of another type; the setters then do nothing and the getters return false or 0. The
    // pointer leads into values_, so it must not be kept past the next bind.
    if (!ensureController()) return nullptr;
    const int i = controller_->findParameter(name);
    if (i < 0) {
        noteOnce(reported_, "parameter:" + std::string(name), who() + ": no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    const ParameterType actual = controller_->parameters[static_cast<size_t>(i)].type;
    if (actual != type) {
        // Uses the same key as an unknown name, so a name is noted only once whichever problem
        // came first.
        noteOnce(reported_, "parameter:" + std::string(name),
                 who() + ": parameter \"" + std::string(name) + "\" is a " + parameterTypeName(actual) + ", not a " +
                     parameterTypeName(type));
        return nullptr;
    }
    return &values_[static_cast<size_t>(i)];
}

const Animator::Value* Animator::parameter(std::string_view name, ParameterType type) const {
    // Loading is lazy, also for a first read.
    return const_cast<Animator*>(this)->parameter(name, type);
}

void Animator::setBool(std::string_view name, bool value) {
    if (Value* v = parameter(name, ParameterType::Bool)) v->b = value;
}
void Animator::setFloat(std::string_view name, float value) {
    if (Value* v = parameter(name, ParameterType::Float)) v->f = value;
}
void Animator::setInteger(std::string_view name, int value) {
    if (Value* v = parameter(name, ParameterType::Int)) v->i = value;
}
void Animator::setTrigger(std::string_view name) {
    if (Value* v = parameter(name, ParameterType::Trigger)) v->b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (Value* v = parameter(name, ParameterType::Trigger)) v->b = false;
}

bool Animator::getBool(std::string_view name) const {
    // Triggers are looked for first because parameter() accepts exactly the type asked for and
    // would note a trigger as a mismatch.
    if (controller_) {
        const int i = controller_->findParameter(name);
        if (i >= 0 && controller_->parameters[static_cast<size_t>(i)].type == ParameterType::Trigger)
            return values_[static_cast<size_t>(i)].b;
    }
    const Value* v = parameter(name, ParameterType::Bool);
    return v ? v->b : false;
}
float Animator::getFloat(std::string_view name) const {
    const Value* v = parameter(name, ParameterType::Float);
    return v ? v->f : 0.0f;
}
int Animator::getInteger(std::string_view name) const {
    const Value* v = parameter(name, ParameterType::Int);
    return v ? v->i : 0;
}

// ---------------------------------------------------------------- states

void Animator::play(std::string_view state) { requestPlay(state, std::nullopt); }
void Animator::play(std::string_view state, float normalizedTime) { requestPlay(state, normalizedTime); }

void Animator::requestPlay(std::string_view state, std::optional<float> normalizedTime) {
    // Only records the wish and leaves the change to update, so a state callback that calls play
    // does not switch the state under the code that called it. The name is resolved here, so an
    // unknown state is noted at the call and leaves an earlier request in place.
    if (!isActiveAndEnabled() || !ensureController()) return;
    const int s = controller_->findState(state);
    if (s < 0) {
        noteOnce(reported_, "state:" + std::string(state), who() + ": no state \"" + std::string(state) + "\"");
        return;
    }
    pendingPlay_ = PlayRequest{s, normalizedTime};
}

const StateDef* Animator::currentState() const {
    if (!controller_ || current_ < 0) return nullptr;
    return &controller_->states[static_cast<size_t>(current_)];
}

const std::string& Animator::currentStateName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    const StateDef* s = currentState();
    return s ? s->name : kNone;
}

bool Animator::isInState(std::string_view state) const {
    const StateDef* s = currentState();
    return s && s->name == state;
}

float Animator::normalizedTime() const {
    const StateDef* s = currentState();
    // At 2.5 s in a clip of length 2 this gives 1.25: one loop done and a quarter of the next.
    // readState refuses lengths not above 0; a controller built in code must keep to that too,
    // since the length is a divisor here and in update.
    return s ? static_cast<float>(stateTime_ / s->length) : 0.0f;
}

// Asked again after each callback. destroyed() is tested first, so a destroyed animator is not
// asked for its world.
bool Animator::running() const { return !destroyed() && isActiveAndEnabled() && !world().frameAborted(); }

// Calls f, guarded, on the behaviours of one state in order, and returns false as soon as a
// callback leaves the animator not running; the remaining ones are then skipped. The sizes are
// read anew each round and b holds its own reference, since a callback may rebuild behaviours_. A
// negative state turns into a huge index and so finds no behaviours.
template <class F>
bool Animator::forEachStateBehaviour(int state, F&& f) {
    const auto s = static_cast<size_t>(state);
    for (size_t i = 0; s < behaviours_.size() && i < behaviours_[s].size(); ++i) {
        std::shared_ptr<StateMachineBehaviour> b = behaviours_[s][i];
        world().callGuarded(*b, "state behaviour", [&] { f(*b); });
        if (!running()) return false;
    }
    return true;
}

void Animator::exitState() {
    if (!entered_) return;
    // Cleared before the callbacks, so one entry gets at most one exit even if a callback leads
    // back here.
    entered_ = false;
    forEachStateBehaviour(current_, [&](StateMachineBehaviour& b) { b.onStateExit(*this, gameObject()); });
}

// Leaves the old state first, then makes the new one current before its onStateEnter callbacks
// run, so they already see it through the animator. If an exit callback stops the animator, the
// old state stays current but marked as not entered, and a later update enters it anew.
bool Animator::enterState(int state, double normalizedTime, float fadeDuration) {
    exitState();
    if (!running()) return false;
    current_ = state;
    // A normalised time of 0.25 in a clip of length 2 starts at 0.5 s.
    stateTime_ = normalizedTime * controller_->states[static_cast<size_t>(state)].length;
    fadeDuration_ = fadeDuration;
    entered_ = true;
    Trace& trace = world().trace();
    if (trace.enabled())
        trace.emit("animstate", Json{{"object", gameObject().path()}, {"state", currentStateName()}});
    return forEachStateBehaviour(state, [&](StateMachineBehaviour& b) { b.onStateEnter(*this, gameObject()); });
}

bool Animator::raiseEvent(const ClipEvent& e) {
    GameObject& o = gameObject();
    int receivers = 0;
    // The loop walks its own list of shared pointers, because a handler may add, remove or destroy
    // components; one destroyed by an earlier handler is skipped.
    std::vector<std::shared_ptr<Component>> comps = o.components();
    for (auto& c : comps) {
        if (c->destroyed()) continue;
        const HandlerInfo* h = c->typeInfo().handler(e.function);
        if (!h) continue;
        ++receivers;
        world().callGuarded(*c, e.function, [&] { h->call(*c, e.arg); });
        if (!running()) return false;
    }
    if (receivers == 0)
        noteOnce(reported_, "event:" + e.function,
                 who() + ": event \"" + e.function + "\" of state \"" + currentStateName() + "\" has no receiver");
    return true;
}

// Moves the clip time on, raises the events in the span covered, then applies root motion. clipDt
// already carries the animator's speed and is scaled here by the state's: a frame of 0.1 s at
// animator speed 3 and state speed 0.5 covers 0.15 s of clip. Returns false when update must stop.
bool Animator::advance(float clipDt, float dt) {
    const StateDef& s = controller_->states[static_cast<size_t>(current_)];
    const double from = stateTime_;
    const double to = from + static_cast<double>(clipDt) * s.speed;
    // Set before the events are raised, so a handler that asks for the clip time gets the end of
    // the step, not the moment of its event.
    stateTime_ = to;
    bool ok = true;
    forEachClipTimeIn(s, from, to, [&](const ClipEvent& e) {
        ok = raiseEvent(e);
        return ok;
    });
    if (!ok) return false;
    if (!applyRootMotion) return true;
    const bool jumped = s.rootMotion.hasJump && clipTimePassed(s, s.rootMotion.jumpTime, from, to);
    // Runs for states without root motion too. It gets both steps: to - from is the scaled clip
    // time, dt the plain frame time.
    rootMotion_.apply(gameObject(), s.rootMotion.any ? s.rootMotion : kNoRootMotion,
                      static_cast<float>(to - from), dt, jumped, controller_->gravity);
    return running();
}

// ---------------------------------------------------------------- transitions

bool Animator::conditionHolds(const Condition& c) const {
    // Greater and Less serve floats and ints, so the parameter's type picks the field and the
    // threshold; both are strict, so an int of 2 against a threshold of 2 meets neither. Testing a
    // trigger does not clear it; update does that once the transition is taken.
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    const bool isFloat = controller_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Float;
    switch (c.mode) {
        case ConditionMode::True:
        case ConditionMode::Trigger: return v.b;
        case ConditionMode::False: return !v.b;
        case ConditionMode::Greater: return isFloat ? v.f > c.threshold : v.i > c.intThreshold;
        case ConditionMode::Less: return isFloat ? v.f < c.threshold : v.i < c.intThreshold;
        case ConditionMode::Equals: return v.i == c.intThreshold;
        case ConditionMode::NotEquals: return v.i != c.intThreshold;
    }
    return false;
}

bool Animator::exitTimeReached(const TransitionDef& t, double fromNorm, double toNorm) const {
    const StateDef& s = controller_->states[static_cast<size_t>(current_)];
    const double e = t.exitTime;
    // A looping state offers an exit below 1 once per loop, as that loop passes it.
    if (s.loop && e < 1.0) return std::floor(toNorm - e) > std::floor(fromNorm - e);
    // Here the exit stays open once passed, so conditions that come true late still let the state
    // go: an exit time of 1 is also met at 1.4.
    return toNorm >= e;
}

int Animator::chooseTransition(double fromNorm, double toNorm) const {
    // All conditions must hold; an empty list passes and leaves the decision to the exit time.
    auto passes = [&](int index) {
        const TransitionDef& t = controller_->transitions[static_cast<size_t>(index)];
        for (const Condition& c : t.conditions)
            if (!conditionHolds(c)) return false;
        return !t.hasExitTime || exitTimeReached(t, fromNorm, toNorm);
    };
    // Transitions from any state go before the current state's own, and the first that passes
    // wins, so order in the lists is priority. Without the self test, a condition that stays true
    // would restart its state on every update.
    for (int index : controller_->anyStateTransitions) {
        const TransitionDef& t = controller_->transitions[static_cast<size_t>(index)];
        if (t.to == current_ && !t.canTransitionToSelf) continue;
        if (passes(index)) return index;
    }
    for (int index : controller_->states[static_cast<size_t>(current_)].transitions)
        if (passes(index)) return index;
    return -1;
}

// ---------------------------------------------------------------- update

void Animator::update(float dt) {
    if (!isActiveAndEnabled() || !ensureController()) return;
    // A negative or NaN speed becomes 0, which holds the clip still.
    const float rate = std::max(0.0f, speed);
    bool played = false;
    if (pendingPlay_) {
        // Copied and cleared before enterState, so a play() made by a callback in there is kept
        // for the next update.
        const PlayRequest req = *pendingPlay_;
        pendingPlay_.reset();
        played = true;
        if (!entered_ || req.state != current_ || req.normalizedTime) {
            if (!enterState(req.state, req.normalizedTime.value_or(0.0f), 0.0f)) return;
        }
    }
    // Covers the first update after bind, and a state whose exit ran but whose successor was not
    // reached.
    if (!entered_ && !enterState(current_, 0.0, 0.0f)) return;

    const StateDef& s = controller_->states[static_cast<size_t>(current_)];
    // fromNorm and toNorm span this step in clip lengths. Exit times are tested against that span,
    // so both must be taken from the same state, before any transition.
    const double fromNorm = stateTime_ / s.length;
    if (!advance(dt * rate, dt)) return;
    const double toNorm = stateTime_ / s.length;
    if (!forEachStateBehaviour(current_, [&](StateMachineBehaviour& b) { b.onStateUpdate(*this, gameObject()); }))
        return;
    // A state jumped to by play() is left no earlier than the next update.
    if (played) return;

    const int chosen = chooseTransition(fromNorm, toNorm);
    if (chosen < 0) return;
    const TransitionDef& t = controller_->transitions[static_cast<size_t>(chosen)];
    // Only the transition taken uses up its triggers; those tested by the others stay set. They
    // are cleared before enterState, so a trigger set again by an exit or entry callback survives.
    for (const Condition& c : t.conditions)
        if (c.mode == ConditionMode::Trigger) values_[static_cast<size_t>(c.parameter)].b = false;
    enterState(t.to, 0.0, t.duration);
}

// ---------------------------------------------------------------- lifecycle

void Animator::onEnable() {
    // Joins the system even if the load below fails; update then returns early for want of a
    // controller.
    if (AnimationSystem* sys = world().system<AnimationSystem>()) sys->add(*this);
    ensureController();
}

void Animator::onDisable() {
    // State, clip time and parameters are kept, so an animator enabled again goes on where it
    // stopped, without a new entry.
    if (system_) system_->remove(*this);
    rootMotion_.release();
}

void Animator::onDestroy() {
    // The system holds raw pointers, so the animator must be off its list before it dies. After
    // onDisable has done this, system_ is null and nothing happens here.
    if (system_) system_->remove(*this);
}

}  // namespace st
