// An animation controller as read from its data file: parameters, states (clip length, loop,
// speed, clip events, state behaviours, root motion) and the transitions between them. Parsed
// once and shared, read-only, by every animator that runs it.
#pragma once

#include "engine/core/Arg.h"
#include "engine/core/Math.h"
#include "engine/core/Trace.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace st {

enum class ParameterType { Bool, Float, Int, Trigger };

const char* parameterTypeName(ParameterType t);

struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Bool;
    // The default value: bools and triggers use b, floats f, ints i.
    bool b = false;
    float f = 0.0f;
    int i = 0;
};

enum class ConditionMode { True, False, Greater, Less, Equals, NotEquals, Trigger };

struct Condition {
    int parameter = -1;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::True;
    float threshold = 0.0f;   // float conditions
    int intThreshold = 0;     // int conditions
};

// At `time` seconds into the clip, the operation `function` is called with `arg` on every
// behaviour of the animated object that has it.
struct ClipEvent {
    float time = 0.0f;
    std::string function;
    Arg arg;
};

// A state behaviour to create for every animator running the controller: its registered type
// name and the values of its fields.
struct BehaviourSpec {
    std::string type;
    Json fields = Json::object();
};

// How a state moves the animated body while it plays.
struct RootMotionDef {
    bool any = false;             // the state declares root motion at all
    Vec3 velocity{0.0f};          // metres per second, in the object's own axes
    float turnRate = 0.0f;        // degrees per second about world up; positive turns right
    bool hasJump = false;
    float jumpTime = 0.0f;        // clip seconds at which the body leaves the ground
    float jumpSpeed = 0.0f;       // upward speed given then, metres per second
    bool gravity = true;          // false holds the body's height (flight)
};

struct StateDef {
    std::string name;
    float length = 1.0f;  // clip length, seconds (> 0)
    bool loop = false;
    float speed = 1.0f;   // playback rate (>= 0)
    std::vector<ClipEvent> events;  // sorted by time, file order kept among equal times
    std::vector<BehaviourSpec> behaviours;
    RootMotionDef rootMotion;
    std::vector<int> transitions;  // indices into AnimatorController::transitions, file order
};

struct TransitionDef {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // normalised time of the source state
    float duration = 0.0f;   // crossfade seconds; kept for renderers, the switch itself is instant
    bool canTransitionToSelf = false;  // any-state transitions only
};

// A malformed controller file; the message names the place ("states[2].events[0].time: ...").
class ControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnimatorController {
public:
    std::string name;  // the path it was loaded from, for messages
    std::vector<ParameterDef> parameters;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
    std::vector<int> anyStateTransitions;  // indices into transitions, file order
    int defaultState = 0;
    float gravity = 9.81f;  // metres per second², pulls bodies the controller lifts
    // What the file holds that does not stop it loading, one line each ("states[0].name: the key
    // is given more than once; the last value is used").
    std::vector<std::string> warnings;

    // Reads a controller from its JSON form; throws ControllerError.
    static std::shared_ptr<const AnimatorController> fromJson(const Json& j, std::string name);
    // Reads a controller file; throws ControllerError (also when the file cannot be read).
    static std::shared_ptr<const AnimatorController> fromFile(const std::string& path);

    int findState(std::string_view stateName) const;
    int findParameter(std::string_view parameterName) const;
};

}  // namespace st
