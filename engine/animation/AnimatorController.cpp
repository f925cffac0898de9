/*
 * Turns controller JSON into a checked AnimatorController whose names are resolved to indices.
 * fromFile parses the text and hands the value to fromJson, which reads parameters, then states,
 * then transitions, because conditions look up parameters and transitions look up states. The read
 * functions wrap the objects they read in a Reader that knows its place in the file, and a mistake
 * throws ControllerError, so no half-read controller gets out. Keys given twice do not stop the
 * load: they become warnings on the finished controller.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/DataFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>

namespace st {

const char* parameterTypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Bool: return "bool";
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the enum.
    return "?";
}

namespace {

// Reads one JSON object, knowing where it sits in the file for messages, and refusing keys it
// does not know (a misspelt key would otherwise fall back to a default without a word).
class Reader {
public:
    // Keeps a reference, so j must outlive the reader. Anything but an object is refused here,
    // which lets the other methods look up keys without testing again.
    Reader(const Json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j_.is_object()) fail("expected an object, got " + std::string(j_.type_name()));
    }

    [[noreturn]] void fail(const std::string& message) const {
        // where_ is empty for the top level of the file, whose messages carry no prefix.
        throw ControllerError((where_.empty() ? std::string() : where_ + ": ") + message);
    }
    // The place of a key for messages: "states[0]" and "length" give "states[0].length".
    std::string at(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }

    void allow(std::initializer_list<const char*> keys) const {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            // Lets an object carry a note under "comment", of whatever type, without its being
            // read.
            if (it.key() == "comment") continue;
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
                fail("unknown key \"" + it.key() + "\"");
        }
    }
    bool has(const char* key) const { return j_.contains(key); }
    // at() throws for an absent key, so callers ask has() first.
    const Json& raw(const char* key) const { return j_.at(key); }

    std::string string(const char* key, std::optional<std::string> fallback = std::nullopt) const {
        // Without a fallback the key is required. The fallback covers absence only: a key that is
        // present with the wrong type is still an error.
        if (!has(key)) {
            if (fallback) return *fallback;
            fail("missing \"" + std::string(key) + "\"");
        }
        const Json& v = j_.at(key);
        if (!v.is_string()) Reader::failAt(at(key), "expected a string, got " + v.dump());
        return v.get<std::string>();
    }
    float number(const char* key, float fallback) const {
        if (!has(key)) return fallback;
        return boundedNumber(j_.at(key), at(key));
    }
    int integer(const char* key, int fallback) const {
        if (!has(key)) return fallback;
        const Json& v = j_.at(key);
        // 3.0 is refused as well, since the JSON library holds it as a floating-point number.
        if (!v.is_number_integer()) failAt(at(key), "expected a whole number, got " + v.dump());
        return boundedInteger(v, at(key));
    }
    // Every number of a controller (times, speeds, gravity, thresholds) lies well inside this;
    // a larger one is a mistake that would only show later as a character thrown out of sight.
    static constexpr double kMaxMagnitude = 1e6;
    static float boundedNumber(const Json& v, const std::string& where) {
        if (!v.is_number()) failAt(where, "expected a number, got " + v.dump());
        const double d = v.get<double>();
        // Phrased as a negation so that NaN, which fails both comparisons, is refused too.
        if (!(d >= -kMaxMagnitude && d <= kMaxMagnitude))
            failAt(where, v.dump() + " is out of range (at most 1000000 either way)");
        return static_cast<float>(d);
    }
    static int boundedInteger(const Json& v, const std::string& where) {
        // The library parses whole numbers without a minus sign as unsigned, so each kind is
        // compared in its own type. Read as signed, 18446744073709551615 would come out as -1 and
        // pass. Whatever gets through fits an int.
        if (v.is_number_unsigned() ? v.get<uint64_t>() > kMaxMagnitude
                                   : (v.get<int64_t>() < -kMaxMagnitude || v.get<int64_t>() > kMaxMagnitude))
            failAt(where, v.dump() + " is out of range (at most 1000000 either way)");
        return static_cast<int>(v.get<int64_t>());
    }
    bool boolean(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        const Json& v = j_.at(key);
        if (!v.is_boolean()) failAt(at(key), "expected true or false, got " + v.dump());
        return v.get<bool>();
    }
    // The array under key (empty when absent).
    const Json& array(const char* key) const {
        // Static because a reference is returned; callers can then loop over an absent array as
        // over an empty one.
        static const Json kEmpty = Json::array();
        if (!has(key)) return kEmpty;
        const Json& v = j_.at(key);
        if (!v.is_array()) failAt(at(key), "expected an array, got " + std::string(v.type_name()));
        return v;
    }
    Vec3 vec3(const char* key, Vec3 fallback) const {
        if (!has(key)) return fallback;
        const Json& v = j_.at(key);
        if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); }))
            failAt(at(key), "expected [x, y, z], got " + v.dump());
        return Vec3(boundedNumber(v[0], at(key)), boundedNumber(v[1], at(key)), boundedNumber(v[2], at(key)));
    }

    // Takes the whole place from the caller, where fail uses the reader's own; this suits single
    // keys, and checks made without a reader.
    [[noreturn]] static void failAt(const std::string& where, const std::string& message) {
        throw ControllerError(where + ": " + message);
    }

private:
    const Json& j_;
    std::string where_;
};

// For example, "states[0]", "events" and 2 give "states[0].events[2]", and without a where the
// result is "events[2]".
std::string indexed(const std::string& where, const char* key, size_t i) {
    return (where.empty() ? std::string(key) : where + "." + key) + "[" + std::to_string(i) + "]";
}

// The default goes into the one field that belongs to the type: b for bools and triggers, f for
// floats, i for ints. A trigger may thus start out set.
ParameterDef readParameter(const Json& j, const std::string& where) {
    Reader r(j, where);
    r.allow({"name", "type", "default"});
    ParameterDef p;
    p.name = r.string("name");
    if (p.name.empty()) r.fail("a parameter needs a name");
    const std::string type = r.string("type");
    if (type == "bool") {
        p.type = ParameterType::Bool;
        p.b = r.boolean("default", false);
    } else if (type == "trigger") {
        p.type = ParameterType::Trigger;
        p.b = r.boolean("default", false);
    } else if (type == "float") {
        p.type = ParameterType::Float;
        p.f = r.number("default", 0.0f);
    } else if (type == "int") {
        p.type = ParameterType::Int;
        p.i = r.integer("default", 0);
    } else {
        Reader::failAt(r.at("type"), "expected bool, float, int or trigger, got \"" + type + "\"");
    }
    return p;
}

Arg readEventArg(const Json& v, const std::string& where) {
    // Whole numbers are tested first because they also count as numbers: 3 becomes an int argument
    // and 3.0 a float. The function can end without a return because failAt does not come back.
    if (v.is_number_integer()) return Reader::boundedInteger(v, where);
    if (v.is_number()) return Reader::boundedNumber(v, where);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>();
    Reader::failAt(where, "expected a number, a string or true/false, got " + v.dump());
}

// s is the state still being read; its length must already be set, as it bounds the event's time.
// Both ends, 0 and the length itself, are allowed.
ClipEvent readEvent(const Json& j, const std::string& where, const StateDef& s) {
    Reader r(j, where);
    r.allow({"time", "function", "arg"});
    ClipEvent e;
    // Asked separately because number() would quietly turn a missing time into 0; a jump's speed
    // is treated the same way.
    if (!r.has("time")) r.fail("missing \"time\"");
    e.time = r.number("time", 0.0f);
    if (e.time < 0.0f || e.time > s.length)
        Reader::failAt(r.at("time"), "outside the clip (0 to " + std::to_string(s.length) + " s)");
    e.function = r.string("function");
    if (e.function.empty()) r.fail("an event needs a function name");
    if (r.has("arg")) e.arg = readEventArg(r.raw("arg"), r.at("arg"));
    return e;
}

RootMotionDef readRootMotion(const Json& j, const std::string& where, const StateDef& s) {
    Reader r(j, where);
    r.allow({"velocity", "turnRate", "jump", "gravity"});
    RootMotionDef m;
    // Set for an empty object too, so {} gives a state root motion with no velocity and with
    // gravity on, while an absent or null entry gives it none.
    m.any = true;
    m.velocity = r.vec3("velocity", Vec3(0.0f));
    m.turnRate = r.number("turnRate", 0.0f);
    m.gravity = r.boolean("gravity", true);
    if (r.has("jump")) {
        Reader jr(r.raw("jump"), r.at("jump"));
        jr.allow({"time", "speed"});
        m.hasJump = true;
        // Left out, the time is 0 and the jump belongs to the start of the clip.
        m.jumpTime = jr.number("time", 0.0f);
        if (m.jumpTime < 0.0f || m.jumpTime > s.length)
            Reader::failAt(jr.at("time"), "outside the clip (0 to " + std::to_string(s.length) + " s)");
        if (!jr.has("speed")) jr.fail("missing \"speed\"");
        m.jumpSpeed = jr.number("speed", 0.0f);
    }
    return m;
}

StateDef readState(const Json& j, const std::string& where) {
    Reader r(j, where);
    r.allow({"name", "length", "loop", "speed", "events", "behaviours", "rootMotion"});
    StateDef s;
    s.name = r.string("name");
    if (s.name.empty()) r.fail("a state needs a name");
    // readTransition takes "any" in "from" as the wildcard, so transitions could not name a state
    // called that.
    if (s.name == "any") Reader::failAt(r.at("name"), "\"any\" stands for any state and cannot name one");
    // Read before the events and the root motion, whose times are checked against it. It must be
    // above 0 because the animator divides by it to get normalised time.
    s.length = r.number("length", 1.0f);
    if (!(s.length > 0.0f)) Reader::failAt(r.at("length"), "a clip length must be above 0");
    s.loop = r.boolean("loop", false);
    s.speed = r.number("speed", 1.0f);
    // Zero is allowed and holds the clip still. Together with the floor that Animator::update puts
    // on its own speed, this keeps clip time from running backwards.
    if (!(s.speed >= 0.0f)) Reader::failAt(r.at("speed"), "a speed cannot be negative");
    const Json& events = r.array("events");
    for (size_t i = 0; i < events.size(); ++i) s.events.push_back(readEvent(events[i], indexed(where, "events", i), s));
    // The file may list events in whatever order. The sort is stable, so events at 0.5, 0.2 and
    // 0.5 come out as the one at 0.2 and then the two at 0.5 in file order.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    const Json& behaviours = r.array("behaviours");
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Reader br(behaviours[i], indexed(where, "behaviours", i));
        br.allow({"type", "fields"});
        BehaviourSpec b;
        b.type = br.string("type");
        // The values stay raw JSON here, and the type name is not checked either: both need the
        // world's type registry, which Animator::bind consults.
        if (br.has("fields")) {
            b.fields = br.raw("fields");
            if (!b.fields.is_object()) Reader::failAt(br.at("fields"), "expected an object of field values");
        }
        s.behaviours.push_back(std::move(b));
    }
    if (r.has("rootMotion") && !r.raw("rootMotion").is_null())
        s.rootMotion = readRootMotion(r.raw("rootMotion"), r.at("rootMotion"), s);
    return s;
}

// Resolves the parameter's name to its index and admits only the modes that fit its type, which is
// why Animator::conditionHolds can choose a value field from the mode without checking. The
// parameters must already be in c.
Condition readCondition(const Json& j, const std::string& where, const AnimatorController& c) {
    Reader r(j, where);
    r.allow({"parameter", "mode", "value"});
    const std::string name = r.string("parameter");
    Condition cond;
    cond.parameter = c.findParameter(name);
    if (cond.parameter < 0) Reader::failAt(r.at("parameter"), "no parameter \"" + name + "\"");
    const ParameterDef& p = c.parameters[static_cast<size_t>(cond.parameter)];
    // Only a trigger may leave the mode out, as it has just one.
    const std::string mode = r.string("mode", p.type == ParameterType::Trigger ? "trigger" : "");
    if (mode.empty()) r.fail("missing \"mode\"");
    auto refuse = [&] {
        Reader::failAt(r.at("mode"), "\"" + mode + "\" does not apply to the " + parameterTypeName(p.type) +
                                         " parameter \"" + p.name + "\"");
    };
    auto needValue = [&] {
        if (!r.has("value")) r.fail("missing \"value\"");
    };
    switch (p.type) {
        case ParameterType::Bool:
            if (mode == "true") cond.mode = ConditionMode::True;
            else if (mode == "false") cond.mode = ConditionMode::False;
            else refuse();
            break;
        case ParameterType::Trigger:
            if (mode != "trigger") refuse();
            cond.mode = ConditionMode::Trigger;
            break;
        case ParameterType::Float:
            if (mode == "greater") cond.mode = ConditionMode::Greater;
            else if (mode == "less") cond.mode = ConditionMode::Less;
            else refuse();
            // Asked before the read, because number() and integer() would fill in 0 for a missing
            // value.
            needValue();
            cond.threshold = r.number("value", 0.0f);
            break;
        case ParameterType::Int:
            if (mode == "equals") cond.mode = ConditionMode::Equals;
            else if (mode == "notEquals") cond.mode = ConditionMode::NotEquals;
            else if (mode == "greater") cond.mode = ConditionMode::Greater;
            else if (mode == "less") cond.mode = ConditionMode::Less;
            else refuse();
            needValue();
            // Ints have a threshold field of their own, and a value such as 2.5 is refused here,
            // not rounded.
            cond.intThreshold = r.integer("value", 0);
            break;
    }
    return cond;
}

TransitionDef readTransition(const Json& j, const std::string& where, const AnimatorController& c) {
    Reader r(j, where);
    r.allow({"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
    TransitionDef t;
    const std::string from = r.string("from");
    if (from == "any") {
        t.from = TransitionDef::kAnyState;
    } else {
        // The states must all be in c by now, so a transition may lead to a state listed later
        // than its source.
        t.from = c.findState(from);
        if (t.from < 0) Reader::failAt(r.at("from"), "no state \"" + from + "\"");
    }
    const std::string to = r.string("to");
    t.to = c.findState(to);
    if (t.to < 0) Reader::failAt(r.at("to"), "no state \"" + to + "\"");
    const Json& conditions = r.array("conditions");
    for (size_t i = 0; i < conditions.size(); ++i)
        t.conditions.push_back(readCondition(conditions[i], indexed(where, "conditions", i), c));
    t.hasExitTime = r.boolean("hasExitTime", false);
    // Counted in clip lengths: 0.75 in a clip of 2 s means 1.5 s, and the default of 1 is the end
    // of the first pass. It is checked even when hasExitTime is false, though chooseTransition
    // then ignores it.
    t.exitTime = r.number("exitTime", 1.0f);
    if (!(t.exitTime >= 0.0f)) Reader::failAt(r.at("exitTime"), "an exit time cannot be negative");
    t.duration = r.number("duration", 0.0f);
    if (!(t.duration >= 0.0f)) Reader::failAt(r.at("duration"), "a duration cannot be negative");
    t.canTransitionToSelf = r.boolean("canTransitionToSelf", false);
    // Animator::chooseTransition reads the flag only for transitions from any state. A state's own
    // transition back to itself needs no permission, so the flag would do nothing there.
    if (r.has("canTransitionToSelf") && t.from != TransitionDef::kAnyState)
        Reader::failAt(r.at("canTransitionToSelf"), "applies to transitions from \"any\" only");
    // chooseTransition lets an empty condition list pass, so the exit time is the only thing left
    // to hold such a transition back.
    if (t.conditions.empty() && !t.hasExitTime)
        r.fail("a transition needs a condition or an exit time (it would fire on every update)");
    return t;
}

}  // namespace

// Exact, case-sensitive match; the result indexes states, and -1 means there is none. fromJson
// also uses it to catch a repeated name.
int AnimatorController::findState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The index also serves for the animator's values_, which are laid out in the same order.
int AnimatorController::findParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Builds a controller that is still open to change and returns it as const, so that animators can
// share one. Items are checked as they are read, so the first mistake ends the whole read. The
// name serves as a label in later messages.
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const Json& j, std::string name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    Reader r(j, "");
    r.allow({"parameters", "states", "transitions", "defaultState", "gravity"});

    const Json& params = r.array("parameters");
    for (size_t i = 0; i < params.size(); ++i) {
        ParameterDef p = readParameter(params[i], indexed("", "parameters", i));
        // Tested before the push, or the new parameter would find itself.
        if (c->findParameter(p.name) >= 0)
            Reader::failAt(indexed("", "parameters", i), "a second parameter \"" + p.name + "\"");
        c->parameters.push_back(std::move(p));
    }

    const Json& states = r.array("states");
    // The default state below is taken from the front of the list, which must therefore not be
    // empty.
    if (states.empty()) r.fail("a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        StateDef s = readState(states[i], indexed("", "states", i));
        if (c->findState(s.name) >= 0) Reader::failAt(indexed("", "states", i), "a second state \"" + s.name + "\"");
        c->states.push_back(std::move(s));
    }

    const Json& transitions = r.array("transitions");
    for (size_t i = 0; i < transitions.size(); ++i) {
        TransitionDef t = readTransition(transitions[i], indexed("", "transitions", i), *c);
        // The size before the push is the index t is about to get. Each transition is stored once
        // and listed by index, either under any state or under its source state. Both kinds of
        // list therefore keep file order, which chooseTransition uses as priority.
        const int index = static_cast<int>(c->transitions.size());
        if (t.from == TransitionDef::kAnyState)
            c->anyStateTransitions.push_back(index);
        else
            c->states[static_cast<size_t>(t.from)].transitions.push_back(index);
        c->transitions.push_back(std::move(t));
    }

    // Without a "defaultState" the first state in the file is the one to start in.
    const std::string first = c->states.front().name;
    const std::string defaultState = r.string("defaultState", first);
    c->defaultState = c->findState(defaultState);
    if (c->defaultState < 0) Reader::failAt("defaultState", "no state \"" + defaultState + "\"");
    c->gravity = r.number("gravity", 9.81f);
    if (!(c->gravity >= 0.0f)) Reader::failAt("gravity", "gravity cannot be negative");
    return c;
}

namespace {

// A JSON pointer ("/states/0/name") in the style of the reader's places ("states[0].name").
std::string placeOfPointer(const std::string& pointer) {
    std::string out;
    size_t i = 0;
    while (i < pointer.size()) {
        // i stands on a slash and end on the next one, or at the end of the text when find has no
        // match. For "/states/0/name" the parts are "states", "0" and "name".
        const size_t end = std::min(pointer.find('/', i + 1), pointer.size());
        std::string part;  // the key with "~1" and "~0" read back as "/" and "~"
        for (size_t k = i + 1; k < end; ++k) {
            // An escape takes two characters, hence the extra step of k: "a~1b" is read as "a/b".
            // A tilde at the very end of a part is kept as it is.
            const bool escape = pointer[k] == '~' && k + 1 < end;
            part.push_back(escape ? (pointer[k + 1] == '1' ? '/' : '~') : pointer[k]);
            if (escape) ++k;
        }
        // A pointer does not tell an array index from an object key made of digits, so both are
        // shown in brackets.
        const bool index = !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
        if (index) {
            out.push_back('[');
            out += part;
            out.push_back(']');
        } else {
            if (!out.empty()) out.push_back('.');
            out += part;
        }
        i = end;
    }
    return out;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::fromFile(const std::string& path) {
    FileText file = readRegularFile(path);
    if (!file.text) throw ControllerError("cannot read the file: " + file.error);
    JsonParseResult parsed = parseJsonText(*file.text, /*ignoreComments=*/true);
    if (!parsed.value) {
        if (parsed.line == 0) throw ControllerError("not valid JSON: " + parsed.error);
        throw ControllerError("not valid JSON at line " + std::to_string(parsed.line) + ", column " +
                              std::to_string(parsed.column) + ": " + parsed.error);
    }
    std::shared_ptr<const AnimatorController> c;
    try {
        c = fromJson(*parsed.value, path);
    } catch (const ControllerError&) {
        // Passed on unchanged, so the place in its message survives. Other standard exceptions,
        // such as those of the JSON library, are turned into ControllerError below, so a failed
        // read ends in one type.
        throw;
    } catch (const std::exception& e) {
        throw ControllerError(e.what());
    }
    if (parsed.duplicateKeys.empty()) return c;
    // c points to a const controller, so the warnings go onto a copy. The copy is complete in
    // itself because states and transitions refer to each other by index, not by pointer.
    auto noted = std::make_shared<AnimatorController>(*c);
    for (const std::string& pointer : parsed.duplicateKeys)
        noted->warnings.push_back(placeOfPointer(pointer) + ": the key is given more than once; the last value is used");
    return noted;
}

}  // namespace st
