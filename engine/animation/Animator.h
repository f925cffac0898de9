// Runs an animation controller on its object: parameters set by behaviours, the current state
// and its clip time, transitions, clip events, state behaviours and root motion. The
// AnimationSystem updates every active animator once a frame (frame step 7); an animator on an
// inactive object, or a disabled one, keeps the parameters it is given but evaluates nothing.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/RootMotion.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace st {

class AnimationSystem;
class StateMachineBehaviour;

class Animator : public Component {
    ST_COMPONENT(Animator)
public:
    // Path of the controller file, relative to the animation system's content directory.
    std::string controller;
    // Whether the states' root motion moves the object.
    bool applyRootMotion = true;
    // Playback rate of every state (multiplies the state's own speed); root motion follows it.
    float speed = 1.0f;

    static void describe(Fields<Animator>& f) {
        f.field("controller", &Animator::controller);
        f.field("applyRootMotion", &Animator::applyRootMotion);
        f.field("speed", &Animator::speed);
    }

    // Parameters. An unknown name, or one of another type, changes nothing (one debug line per
    // name). A trigger stays set until a transition that tests it is taken.
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;  // also reads triggers
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;

    // Jumps to the state at the next animator update (its entry behaviours run there). Without a
    // time, a state that is already current keeps playing; with one, it restarts at that
    // normalised time. A later request replaces an earlier one; an inactive animator ignores it.
    void play(std::string_view state);
    void play(std::string_view state, float normalizedTime);

    // The current state ("" before a controller is loaded). Until the first update it is the
    // default state, whose entry behaviours run at that update.
    const std::string& currentStateName() const;
    bool isInState(std::string_view state) const;
    // Clip time in the current state over the clip length; its whole part counts the loops done
    // (a non-looping clip goes on past 1 while nothing leaves the state).
    float normalizedTime() const;
    // Seconds of clip time spent in the current state.
    double stateTime() const { return stateTime_; }
    const StateDef* currentState() const;
    const AnimatorController* controllerData() const { return controller_.get(); }
    bool hasController() const { return controller_ != nullptr; }
    // The vertical speed root motion gives the body (jumps and falls), metres per second.
    float verticalVelocity() const { return rootMotion_.verticalVelocity(); }

    // Runs a controller built in code instead of the `controller` file.
    void useController(std::shared_ptr<const AnimatorController> c);

    // One update of `dt` seconds of game clock; called by the AnimationSystem.
    void update(float dt);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AnimationSystem;
    struct Value {
        bool b = false;
        float f = 0.0f;
        int i = 0;
    };
    struct PlayRequest {
        int state;
        std::optional<float> normalizedTime;
    };

    bool ensureController();
    void bind(std::shared_ptr<const AnimatorController> c);
    Value* parameter(std::string_view name, ParameterType type);
    const Value* parameter(std::string_view name, ParameterType type) const;
    void noteOnce(std::set<std::string, std::less<>>& seen, std::string_view key, const std::string& text) const;
    std::string who() const;

    bool running() const;  // still active, enabled and in a frame that goes on
    bool enterState(int state, double normalizedTime, float fadeDuration);
    void exitState();
    void requestPlay(std::string_view state, std::optional<float> normalizedTime);
    bool advance(float clipDt, float dt);
    bool raiseEvent(const ClipEvent& e);
    int chooseTransition(double fromNorm, double toNorm) const;
    bool conditionHolds(const Condition& c) const;
    bool exitTimeReached(const TransitionDef& t, double fromNorm, double toNorm) const;
    template <class F>
    bool forEachStateBehaviour(int state, F&& f);

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const AnimatorController> provided_;  // from useController
    bool loadTried_ = false;
    std::vector<Value> values_;
    std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours_;  // per state
    int current_ = -1;
    bool entered_ = false;  // the current state's entry has run
    double stateTime_ = 0.0;
    std::optional<PlayRequest> pendingPlay_;
    float fadeDuration_ = 0.0f;
    RootMotion rootMotion_;

    AnimationSystem* system_ = nullptr;
    size_t slot_ = 0;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace st
