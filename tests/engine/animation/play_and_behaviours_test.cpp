// play() takes effect at the next animator update, where the state's behaviours are entered;
// state behaviours are made per animator from controller data and called on entry, update and exit.
#include "AnimationFixture.h"

namespace st::test {
namespace {

using PlayTest = AnimationTest;

// A new animator starts in A, the first state. A and B both leave for C once Go is true, and
// nothing leads out of C. C has no probe, so entering it adds no journal line. A probe's entry
// reads object.enter label:value#count, as in "A.enter B:7#1" for B on an object named A.
constexpr const char* kThreeStates = R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "states": [
        {"name": "A", "loop": true, "behaviours": [{"type": "StateProbe", "fields": {"label": "A"}}]},
        {"name": "B", "loop": true, "behaviours": [{"type": "StateProbe", "fields": {"label": "B", "value": 7}}]},
        {"name": "C", "loop": true}],
    "transitions": [{"from": "A", "to": "C", "conditions": [{"parameter": "Go", "mode": "true"}]},
                    {"from": "B", "to": "C", "conditions": [{"parameter": "Go", "mode": "true"}]}]})";

TEST_F(PlayTest, PlayTakesEffectAtTheNextAnimatorUpdateAndEntersThere) {
    GameObject& o = actor();
    t.recorder(o, "R");
    Animator& a = animateInline(o, kThreeStates);
    t.frames(1);
    t.journal.clear();
    a.play("B");
    // play() has only stored the request: no exit or entry has run yet.
    EXPECT_EQ(a.currentStateName(), "A");
    EXPECT_TRUE(t.journal.empty());
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "B");
    // Frame step 7: after update, before lateUpdate; the old state is left first.
    EXPECT_EQ(t.only({"R.update", "R.late", "enter", "exit"}),
              (Journal{"R.update", "A.exit A", "A.enter B:7#1", "R.late"}));
}

// Without a time, play() lets the current state run on: 31 frames of 1/60 s in a 1 s loop give
// about 0.517, still with one entry. With a time, the state is entered again.
TEST_F(PlayTest, PlayingTheCurrentStateRestartsItOnlyWithATime) {
    GameObject& o = actor();
    Animator& a = animateInline(o, kThreeStates);
    t.seconds(0.5);
    a.play("A");
    t.frames(1);
    EXPECT_GT(a.normalizedTime(), 0.5f);
    EXPECT_EQ(t.only({"enter"}), (Journal{"A.enter A:0#1"}));
    a.play("A", 0.25f);
    t.frames(1);
    // The state starts at 0.25 and the same update then advances it by one frame.
    EXPECT_NEAR(a.normalizedTime(), 0.25f + 1.0f / 60.0f, 1e-4f);
    EXPECT_EQ(t.only({"enter"}), (Journal{"A.enter A:0#1", "A.enter A:0#2"}));
}

// B's condition for C already holds when B is entered, yet its transition waits for the following
// update.
TEST_F(PlayTest, ThePlayedStateHoldsForOneUpdateAndTheLastRequestWins) {
    GameObject& o = actor();
    Animator& a = animateInline(o, kThreeStates);
    t.frames(1);
    a.setBool("Go", true);  // A and B would both go on to C
    a.play("C");
    a.play("B");
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "B");
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "C");
    EXPECT_EQ(t.only({"enter"}), (Journal{"A.enter A:0#1", "A.enter B:7#1"}));
}

// The request replaces the start in A, so the first update enters B directly.
TEST_F(PlayTest, APlayBeforeTheFirstUpdateSkipsTheDefaultStateEntry) {
    GameObject& o = actor();
    Animator& a = animateInline(o, kThreeStates);
    EXPECT_EQ(a.currentStateName(), "A");  // the default state, not yet entered
    a.play("B");
    t.frames(1);
    EXPECT_EQ(t.only({"enter"}), (Journal{"A.enter B:7#1"}));
}

// The requests fall both within one update and in a later one, so the single line shows that
// repeats are dropped across updates too.
TEST_F(PlayTest, AnUnknownStateIsOneDebugLineAndChangesNothing) {
    GameObject& o = actor("Giant");
    Animator& a = animateInline(o, kThreeStates);
    t.frames(1);
    a.play("Hitimpact");
    a.play("Hitimpact");
    t.frames(2);
    a.play("Hitimpact");
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "A");
    EXPECT_EQ(lines(), (std::vector<std::string>{"Animator on Giant: no state \"Hitimpact\""}));
}

TEST_F(PlayTest, AnEntryBehaviourThatPlaysAStateIsHonouredAtTheFollowingUpdate) {
    GameObject& o = actor();
    Animator& a = animateInline(o, R"({
        "states": [
            {"name": "A", "loop": true, "behaviours": [{"type": "StateProbe", "fields": {"label": "A", "playOnEnter": "B"}}]},
            {"name": "B", "loop": true, "behaviours": [{"type": "StateProbe", "fields": {"label": "B"}}]}]})");
    // A's probe calls play("B") during this entry; the request waits, so the update still ends in
    // A.
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "A");
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "B");
    EXPECT_EQ(t.only({"enter", "exit"}), (Journal{"A.enter A:0#1", "A.exit A", "A.enter B:0#1"}));
}

using StateBehavioursTest = AnimationTest;

// The first update both enters A and calls stay, as do the next two. The fourth calls stay once
// more, then takes the transition and calls exit. The fifth runs in C, which has no probe.
TEST_F(StateBehavioursTest, EntryUpdateAndExitComeInOrderWithFieldsFromTheData) {
    GameObject& o = actor();
    Animator& a = animateInline(o, kThreeStates);
    t.frames(3);
    a.setBool("Go", true);
    t.frames(2);
    EXPECT_EQ(a.currentStateName(), "C");
    EXPECT_EQ(t.journal, (Journal{"A.enter A:0#1", "A.stay A", "A.stay A", "A.stay A", "A.stay A", "A.exit A"}));
}

// First enters B in frames 2 and 4, Second only in frame 4. The number after # counts entries per
// probe instance; a single shared one would end at 3.
TEST_F(StateBehavioursTest, EachAnimatorHasItsOwnInstances) {
    GameObject& first = actor("First");
    GameObject& second = actor("Second");
    Animator& a1 = animateInline(first, kThreeStates);
    t.frames(1);
    Animator& a2 = animateInline(second, kThreeStates);
    a1.play("B");
    t.frames(1);
    a1.play("A");
    t.frames(1);
    a1.play("B");
    a2.play("B");
    t.frames(1);
    EXPECT_EQ(t.only({"enter B"}), (Journal{"First.enter B:7#1", "First.enter B:7#2", "Second.enter B:7#1"}));
}

// The first two entries make no behaviour. The third is made although two of its fields are
// refused: its label applies and its value stays 0.
TEST_F(StateBehavioursTest, ABehaviourTypeThatIsNotRegisteredIsAnErrorAndTheRestRuns) {
    GameObject& o = actor("Giant");
    Animator& a = animateInline(o, R"({
        "states": [{"name": "A", "behaviours": [{"type": "Nobody"}, {"type": "Animator"},
                                               {"type": "StateProbe", "fields": {"label": "A", "nofield": 1, "value": "x"}}]}]})");
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "A");
    EXPECT_EQ(t.only({"enter"}), (Journal{"Giant.enter A:0#1"}));
    const auto errors = lines("error");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Nobody is not a registered type"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Animator is not a state behaviour"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("no field \"nofield\""), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("StateProbe.value"), std::string::npos) << errors[3];
}

}  // namespace
}  // namespace st::test
