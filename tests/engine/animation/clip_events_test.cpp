// Clip events: raised once per pass of their clip time, also when a frame jumps over it, again
// on every loop, and for every loop a long frame spans; delivered by name with their argument to
// every behaviour of the animated object that has the handler.
#include "AnimationFixture.h"

namespace st::test {
namespace {

using ClipEventsTest = AnimationTest;

struct PassCase {
    const char* name;
    const char* trigger;  // "" stays in Loop
    float frameTime;
    int frames;
    long hits, counts, says, scales;
};

TEST_F(ClipEventsTest, EachPassOfAnEventTimeRaisesItOnce) {
    // Loop: 1 s, hit at 0, count at 0.5. Once: 1 s, say at 0.25, scale at 1.0. Fast: 0.05 s, hit at 0.02.
    const std::vector<PassCase> cases = {
        {"looping, small frames", "", 1.0f / 60.0f, 156, 3, 3, 0, 0},   // 2.6 s
        {"looping, frames that jump over events", "", 1.0f / 3.0f, 8, 3, 3, 0, 0},  // 2.67 s
        {"looping, a frame exactly on an event", "", 0.25f, 5, 2, 1, 0, 0},  // 0, 0.25, ..., 1.25
        {"played once, small frames", "Once", 1.0f / 60.0f, 180, 0, 0, 1, 1},
        {"played once, large frames", "Once", 1.0f / 3.0f, 9, 0, 0, 1, 1},
        {"long frames spanning many loops", "Fast", 1.0f / 3.0f, 3, 20, 0, 0, 0},  // 1 s of a 0.05 s loop
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.journal.clear();
        GameObject& o = actor("E");
        Animator& a = animate(o, "events.json");
        if (*c.trigger) {
            a.setTrigger(c.trigger);
            t.frames(1);  // Loop is entered, then left for the triggered state at the end of this update
            ASSERT_EQ(a.currentStateName(), c.trigger);
            t.journal.clear();
        }
        t.frames(c.frames, c.frameTime);
        EXPECT_EQ(count("E.hit"), c.hits);
        EXPECT_EQ(count("E.count(7)"), c.counts);
        EXPECT_EQ(count("E.say(x)"), c.says);
        EXPECT_EQ(count("E.scale(2.50)"), c.scales);
        t.world.destroy(o);
    }
}

TEST_F(ClipEventsTest, EventsComeInPlaybackOrderAcrossLoopsWithinOneFrame) {
    GameObject& o = actor("E");
    animate(o, "events.json");
    // The longest frame the clock allows (1/3 s) at time scale 6: two seconds of clip at once.
    t.world.setTimeScale(6.0f);
    t.frames(1, 1.0f / 3.0f);
    EXPECT_EQ(t.journal, (Journal{"E.hit", "E.count(7)", "E.hit", "E.count(7)"}));
}

TEST_F(ClipEventsTest, AnEventReachesEveryBehaviourOfTheObjectThatHasIt) {
    GameObject& o = actor("E");
    auto second = std::make_shared<EventSink>();
    second->journal = &t.journal;
    second->label = "Second";
    second->setEnabled(false);  // delivered by name, like sendMessage: disabled ones too
    o.addComponentShared(second);
    GameObject& child = o.createChild("Child");
    auto onChild = std::make_shared<EventSink>();
    onChild->journal = &t.journal;
    onChild->label = "Child";
    child.addComponentShared(onChild);
    animate(o, "events.json");
    t.frames(1);
    EXPECT_EQ(t.journal, (Journal{"E.hit", "Second.hit"}));
}

TEST_F(ClipEventsTest, AnEventWithoutAReceiverIsOneDebugLinePerNamePerAnimator) {
    const char* controller = R"({"states": [{"name": "Walk", "length": 0.5, "loop": true,
        "events": [{"time": 0.1, "function": "footstep"}, {"time": 0.3, "function": "footstep"},
                   {"time": 0.4, "function": "hit"}]}]})";
    GameObject& first = t.world.createObject("First");
    GameObject& second = t.world.createObject("Second");
    animateInline(first, controller);
    animateInline(second, controller);
    t.seconds(2.0);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Animator on First: event \"footstep\" of state \"Walk\" has no receiver",
                           "Animator on Second: event \"footstep\" of state \"Walk\" has no receiver",
                           "Animator on First: event \"hit\" of state \"Walk\" has no receiver",
                           "Animator on Second: event \"hit\" of state \"Walk\" has no receiver"}));
    EXPECT_TRUE(lines("error").empty());
}

TEST_F(ClipEventsTest, AnEventThatDeactivatesItsObjectEndsThatAnimatorsUpdate) {
    GameObject& o = actor("E");
    o.getComponent<EventSink>()->deactivateOn = "hit";
    Animator& a = animate(o, "events.json");
    t.world.setTimeScale(6.0f);
    t.frames(1, 1.0f / 3.0f);  // would raise hit, count, hit, count
    EXPECT_EQ(t.journal, (Journal{"E.hit"}));
    EXPECT_FALSE(o.activeSelf());
    t.frames(10);
    EXPECT_EQ(t.journal.size(), 1u);
    EXPECT_EQ(a.currentStateName(), "Loop");
}

TEST_F(ClipEventsTest, AnEventThatDestroysItsObjectIsSafe) {
    struct Destroyer : Behaviour {
        ST_COMPONENT(Destroyer)
    public:
        static void describe(Fields<Destroyer>& f) { f.handler("hit", &Destroyer::hit); }
        void hit() { world().destroy(gameObject()); }
    };
    GameObject& o = actor("E");
    o.addComponent<Destroyer>();
    GameObject& other = actor("Other");
    animate(o, "events.json");
    animate(other, "events.json");
    t.frames(3);
    EXPECT_EQ(system->animatorCount(), 1u);
    EXPECT_EQ(count("Other.hit"), 1);
}

}  // namespace
}  // namespace st::test
