// Transitions: each kind of condition, triggers consumed by the transition that takes them,
// any-state transitions, exit times, and at most one transition per update.
#include "AnimationFixture.h"

#include <functional>

namespace st::test {
namespace {

using TransitionsTest = AnimationTest;

// One row of the table below; notYet and go run while the animator is in A and change only P.
struct ConditionCase {
    const char* name;
    const char* parameter;  // JSON of the parameter declaration
    const char* condition;  // JSON of the condition on it
    std::function<void(Animator&)> notYet;  // leaves the condition false
    std::function<void(Animator&)> go;      // makes it true
};

// Each row gets its own object and a two-state controller built around its JSON. B has no way out,
// so a transition taken too early would still show as B at the first check.
TEST_F(TransitionsTest, EachConditionKindDecidesTheTransition) {
    // The strict rows use the boundary itself as notYet: 0.5 is not greater than 0.5. Where a zero
    // or false parameter would already meet the condition, the row declares a default that does
    // not, such as 9 for less than 3, so A also holds in the frames before notYet.
    const std::vector<ConditionCase> cases = {
        {"bool true", R"({"name": "P", "type": "bool"})", R"({"parameter": "P", "mode": "true"})",
         [](Animator& a) { a.setBool("P", false); }, [](Animator& a) { a.setBool("P", true); }},
        {"bool false", R"({"name": "P", "type": "bool", "default": true})", R"({"parameter": "P", "mode": "false"})",
         [](Animator& a) { a.setBool("P", true); }, [](Animator& a) { a.setBool("P", false); }},
        {"float greater (strict)", R"({"name": "P", "type": "float"})",
         R"({"parameter": "P", "mode": "greater", "value": 0.5})", [](Animator& a) { a.setFloat("P", 0.5f); },
         [](Animator& a) { a.setFloat("P", 0.51f); }},
        {"float less (strict)", R"({"name": "P", "type": "float", "default": 1})",
         R"({"parameter": "P", "mode": "less", "value": 0.5})", [](Animator& a) { a.setFloat("P", 0.5f); },
         [](Animator& a) { a.setFloat("P", 0.49f); }},
        {"int equals", R"({"name": "P", "type": "int"})", R"({"parameter": "P", "mode": "equals", "value": 3})",
         [](Animator& a) { a.setInteger("P", 2); }, [](Animator& a) { a.setInteger("P", 3); }},
        {"int not equals", R"({"name": "P", "type": "int", "default": 3})",
         R"({"parameter": "P", "mode": "notEquals", "value": 3})", [](Animator& a) { a.setInteger("P", 3); },
         [](Animator& a) { a.setInteger("P", -3); }},
        {"int greater (strict)", R"({"name": "P", "type": "int"})",
         R"({"parameter": "P", "mode": "greater", "value": 3})", [](Animator& a) { a.setInteger("P", 3); },
         [](Animator& a) { a.setInteger("P", 4); }},
        {"int less (strict)", R"({"name": "P", "type": "int", "default": 9})",
         R"({"parameter": "P", "mode": "less", "value": 3})", [](Animator& a) { a.setInteger("P", 3); },
         [](Animator& a) { a.setInteger("P", 2); }},
        {"trigger", R"({"name": "P", "type": "trigger"})", R"({"parameter": "P"})",
         [](Animator& a) {
             // Set and reset between two updates, the trigger must have no effect.
             a.setTrigger("P");
             a.resetTrigger("P");
         },
         [](Animator& a) { a.setTrigger("P"); }},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = actor(c.name);
        // The leading std::string makes + join text; two plain char pointers cannot be added.
        Animator& a = animateInline(o, std::string(R"({"parameters": [)") + c.parameter +
                                           R"(], "states": [{"name": "A", "loop": true}, {"name": "B", "loop": true}],
                                              "transitions": [{"from": "A", "to": "B", "conditions": [)" +
                                           c.condition + "]}]}");
        t.frames(2);
        c.notYet(a);
        t.frames(3);
        EXPECT_EQ(a.currentStateName(), "A");
        c.go(a);
        t.frames(1);
        EXPECT_EQ(a.currentStateName(), "B");
    }
}

// Run alone, then Speed alone, must leave A in place. Speed is still 2 when Run is set again, so
// both hold at last and one update makes the move.
TEST_F(TransitionsTest, AllConditionsOfATransitionMustHold) {
    GameObject& o = actor();
    Animator& a = animateInline(o, R"({
        "parameters": [{"name": "Run", "type": "bool"}, {"name": "Speed", "type": "float"}],
        "states": [{"name": "A", "loop": true}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [
            {"parameter": "Run", "mode": "true"}, {"parameter": "Speed", "mode": "greater", "value": 1}]}]})");
    a.setBool("Run", true);
    t.frames(3);
    EXPECT_EQ(a.currentStateName(), "A");
    a.setBool("Run", false);
    a.setFloat("Speed", 2.0f);
    t.frames(3);
    EXPECT_EQ(a.currentStateName(), "A");
    a.setBool("Run", true);
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "B");
}

// Idle -> Punch on the trigger; Punch (0.5 s) goes back to Idle at its end.
constexpr const char* kPunchController = R"({
    "parameters": [{"name": "Punch", "type": "trigger"}],
    "states": [
        {"name": "Idle", "loop": true},
        {"name": "Punch", "length": 0.5, "behaviours": [{"type": "StateProbe", "fields": {"label": "Punch"}}]}],
    "transitions": [
        {"from": "Idle", "to": "Punch", "conditions": [{"parameter": "Punch", "mode": "trigger"}]},
        {"from": "Punch", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})";

// The second update takes the trigger and clears it on the way into Punch. Punch lasts 0.5 s, so
// Idle is back well within the 2 s; had the second setTrigger counted separately, an entry with #2
// would appear.
TEST_F(TransitionsTest, ATriggerIsConsumedByTheTransitionThatTakesIt) {
    GameObject& o = actor();
    Animator& a = animateInline(o, kPunchController);
    t.frames(1);
    a.setTrigger("Punch");
    a.setTrigger("Punch");  // setting it twice is still one trigger
    EXPECT_TRUE(a.getBool("Punch"));
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "Punch");
    EXPECT_FALSE(a.getBool("Punch"));
    t.seconds(2.0);
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_EQ(t.only({"enter"}), (Journal{"A.enter Punch:0#1"}));
}

TEST_F(TransitionsTest, ATriggerNoTransitionTestsStaysSetUntilOneDoes) {
    GameObject& o = actor();
    Animator& a = animateInline(o, kPunchController);
    a.setTrigger("Punch");
    // The first update enters Idle and already moves on to Punch; the second is one frame into it.
    t.frames(2);
    ASSERT_EQ(a.currentStateName(), "Punch");
    // Punch has no transition on the trigger: it waits there and starts the next punch.
    a.setTrigger("Punch");
    // About 0.32 s into the 0.5 s Punch, whose only way out tests no trigger, so it is still set.
    t.seconds(0.3);
    EXPECT_TRUE(a.getBool("Punch"));
    // This passes Punch's end at 0.5 s: one update returns to Idle, and the next takes the waiting
    // trigger and clears it.
    t.seconds(0.3);
    EXPECT_EQ(a.currentStateName(), "Punch");
    EXPECT_FALSE(a.getBool("Punch"));
    EXPECT_EQ(count("A.enter Punch:0#2"), 1);
    // resetTrigger takes a waiting trigger back.
    t.seconds(0.6);
    ASSERT_EQ(a.currentStateName(), "Idle");
    a.setTrigger("Punch");
    a.resetTrigger("Punch");
    t.seconds(0.5);
    EXPECT_EQ(a.currentStateName(), "Idle");
}

// Only the transition to Hit may re-enter the state it starts from. Death is a bool and stays true
// after it is used, unlike the trigger Hit, so its condition goes on matching for as long as the
// animator is in Dead.
constexpr const char* kAnyStateController = R"({
    "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Death", "type": "bool"}, {"name": "Walk", "type": "bool"}],
    "states": [
        {"name": "Idle", "loop": true},
        {"name": "Walk", "loop": true},
        {"name": "Hit", "length": 0.5, "behaviours": [{"type": "StateProbe", "fields": {"label": "Hit"}}]},
        {"name": "Dead", "behaviours": [{"type": "StateProbe", "fields": {"label": "Dead"}}]}],
    "transitions": [
        {"from": "any", "to": "Dead", "conditions": [{"parameter": "Death", "mode": "true"}]},
        {"from": "any", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "trigger"}], "canTransitionToSelf": true},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"}]},
        {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})";

TEST_F(TransitionsTest, AnyStateTransitionsComeFirstAndReenterOnlyWhenAllowed) {
    GameObject& o = actor();
    Animator& a = animateInline(o, kAnyStateController);
    t.frames(1);
    // Hit may interrupt itself: a second hit restarts it.
    a.setTrigger("Hit");
    t.frames(5);
    a.setTrigger("Hit");
    t.frames(1);
    EXPECT_EQ(t.only({"enter"}), (Journal{"A.enter Hit:0#1", "A.enter Hit:0#2"}));
    // The re-entry comes at the end of the update, so the clip has not advanced yet; one frame of
    // the 0.5 s clip would already give about 0.033.
    EXPECT_LT(a.normalizedTime(), 0.01f);
    // Any-state transitions are tried before the state's own.
    t.seconds(1.0);
    // Hit's 0.5 s have run out. With Walk and Death now set together, Idle's own transition and
    // the any-state one both match.
    ASSERT_EQ(a.currentStateName(), "Idle");
    a.setBool("Walk", true);
    a.setBool("Death", true);
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "Dead");
    // Dead may not transition to itself, so the bool that stays true enters it once.
    t.seconds(1.0);
    EXPECT_EQ(t.only({"enter Dead"}), (Journal{"A.enter Dead:0#1"}));
}

// The exit point must be crossed while the condition holds. With 1 s loops the points lie at 0.5,
// 1.5 and so on. Go comes at 0.7, after the first; the run to 1.4 passes the loop's end but no
// exit point, and 1.55 lies beyond the second.
TEST_F(TransitionsTest, ExitTimeOfALoopingStateIsPassedOncePerLoop) {
    GameObject& o = actor();
    Animator& a = animateInline(o, R"({
        "parameters": [{"name": "Go", "type": "bool"}],
        "states": [{"name": "Loop", "loop": true}, {"name": "Out", "loop": true}],
        "transitions": [{"from": "Loop", "to": "Out", "conditions": [{"parameter": "Go", "mode": "true"}],
                         "hasExitTime": true, "exitTime": 0.5}]})");
    t.seconds(0.7);
    a.setBool("Go", true);  // too late for this loop's 0.5
    t.seconds(0.7);         // clip time 1.4
    EXPECT_EQ(a.currentStateName(), "Loop");
    t.seconds(0.15);  // 1.55: this loop's exit point has passed
    EXPECT_EQ(a.currentStateName(), "Out");
}

// Exit times are fractions of the state's length. Go is true up to 0.45, short of the exit point,
// and false while 0.5 goes by. Set again at 1.25, it is acted on at the next update, where a
// looping state would wait for 1.5.
TEST_F(TransitionsTest, ExitTimeOfAStatePlayedOnceStaysOpenOncePassed) {
    GameObject& o = actor();
    Animator& a = animateInline(o, R"({
        "parameters": [{"name": "Go", "type": "bool"}],
        "states": [{"name": "Once", "length": 1}, {"name": "Out", "loop": true}, {"name": "Timed", "length": 0.5}],
        "transitions": [
            {"from": "Once", "to": "Out", "conditions": [{"parameter": "Go", "mode": "true"}], "hasExitTime": true, "exitTime": 0.5},
            {"from": "Out", "to": "Timed", "hasExitTime": true, "exitTime": 2}]})");
    t.seconds(0.4);
    a.setBool("Go", true);
    t.seconds(0.05);
    EXPECT_EQ(a.currentStateName(), "Once");  // 0.45 < exit time
    a.setBool("Go", false);
    t.seconds(0.8);  // 1.25: past its end, the state holds
    EXPECT_EQ(a.currentStateName(), "Once");
    // Normalized time runs on past 1 instead of stopping at the clip's end.
    EXPECT_GT(a.normalizedTime(), 1.2f);
    a.setBool("Go", true);
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "Out");
    // An exit time alone: Out (a 1 s loop) leaves after its second loop.
    t.seconds(1.9);
    // Counted from the entry into Out, 1.9 s is short of exit time 2 and 2.05 s is past it. The
    // count does not wrap at each loop, and without conditions the time alone decides.
    EXPECT_EQ(a.currentStateName(), "Out");
    t.seconds(0.15);
    EXPECT_EQ(a.currentStateName(), "Timed");
}

// Go is true from the start, so both transitions could fire at once. The first update enters A and
// takes only the step to B; the step to C waits for the second.
TEST_F(TransitionsTest, OneTransitionPerUpdate) {
    GameObject& o = actor();
    Animator& a = animateInline(o, R"({
        "parameters": [{"name": "Go", "type": "bool", "default": true}],
        "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
        "transitions": [
            {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "true"}]},
            {"from": "B", "to": "C", "conditions": [{"parameter": "Go", "mode": "true"}]}]})");
    EXPECT_EQ(a.currentStateName(), "A");
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "B");
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "C");
}

// X is 5, so both conditions hold. The transition to C is listed first and wins, although B comes
// before C among the states.
TEST_F(TransitionsTest, TheFirstMatchingTransitionInFileOrderWins) {
    GameObject& o = actor();
    Animator& a = animateInline(o, R"({
        "parameters": [{"name": "X", "type": "int", "default": 5}],
        "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
        "transitions": [
            {"from": "A", "to": "C", "conditions": [{"parameter": "X", "mode": "greater", "value": 4}]},
            {"from": "A", "to": "B", "conditions": [{"parameter": "X", "mode": "greater", "value": 1}]}]})");
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "C");
}

}  // namespace
}  // namespace st::test
