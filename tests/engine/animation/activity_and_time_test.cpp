// An animator on an inactive object (or a disabled one) keeps the parameters it is given and does
// nothing else; animation follows the scaled game clock and the playback speeds.
#include "AnimationFixture.h"

namespace st::test {
namespace {

using ActivityTest = AnimationTest;

TEST_F(ActivityTest, AnInactiveObjectsAnimatorKeepsParametersButEvaluatesNothing) {
    struct Switch {
        const char* name;
        void (*off)(GameObject&, Animator&);
        void (*on)(GameObject&, Animator&);
    };
    const Switch switches[] = {
        {"object deactivated", [](GameObject& o, Animator&) { o.setActive(false); },
         [](GameObject& o, Animator&) { o.setActive(true); }},
        {"parent deactivated",
         [](GameObject& o, Animator&) { o.transform().parent()->gameObject().setActive(false); },
         [](GameObject& o, Animator&) { o.transform().parent()->gameObject().setActive(true); }},
        {"animator disabled", [](GameObject&, Animator& a) { a.setEnabled(false); },
         [](GameObject&, Animator& a) { a.setEnabled(true); }},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        t.journal.clear();
        GameObject& parent = t.world.createObject("Parent");
        GameObject& giant = actor("Giant");
        giant.transform().setParent(&parent.transform());
        Animator& a = animate(giant, "giant.json");
        t.frames(1);
        ASSERT_EQ(a.currentStateName(), "Idle");
        t.journal.clear();

        s.off(giant, a);
        a.setBool("Run", true);
        a.play("Punch");  // ignored while inactive
        t.seconds(1.0);
        EXPECT_TRUE(a.getBool("Run"));
        EXPECT_EQ(a.currentStateName(), "Idle");
        EXPECT_NEAR(a.normalizedTime(), 1.0f / 120.0f, 1e-5f);  // one frame of a 2 s clip
        EXPECT_EQ(giant.transform().position(), Vec3(0.0f));
        EXPECT_TRUE(t.journal.empty());

        s.on(giant, a);
        t.frames(1);
        EXPECT_EQ(a.currentStateName(), "Run");  // the kept flag, not the dropped play
        t.seconds(0.5);
        EXPECT_NEAR(giant.transform().position().z, 4.0f, 1e-3f);
        t.world.destroy(parent);
    }
}

TEST_F(ActivityTest, TheTimeScaleStretchesAnimation) {
    GameObject& o = actor("E");
    Animator& a = animate(o, "events.json");
    t.world.setTimeScale(0.5f);
    // The event at 0.5 s of clip falls at 1 s of real time.
    t.seconds(0.95);
    EXPECT_EQ(count("E.count(7)"), 0);
    t.seconds(0.1);
    EXPECT_EQ(count("E.count(7)"), 1);
    EXPECT_NEAR(a.normalizedTime(), 0.525f, 1e-4f);
    // At time scale 0 nothing moves on: no clip time, no events, no transitions, no play.
    t.world.setTimeScale(0.0f);
    a.setTrigger("Once");
    a.play("Fast");
    t.seconds(2.0);
    EXPECT_NEAR(a.normalizedTime(), 0.525f, 1e-4f);
    EXPECT_EQ(a.currentStateName(), "Loop");
    EXPECT_EQ(t.journal, (Journal{"E.hit", "E.count(7)"}));
    t.world.setTimeScale(1.0f);
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "Fast");
}

TEST_F(ActivityTest, RootMotionFollowsTheScaledClock) {
    GameObject& giant = actor("Giant");
    Animator& a = animate(giant, "giant.json");
    a.setBool("Run", true);
    t.frames(1);
    t.world.setTimeScale(0.25f);
    t.seconds(2.0);
    EXPECT_NEAR(giant.transform().position().z, 4.0f, 1e-3f);  // 0.5 s of game clock at 8 m/s
}

TEST_F(ActivityTest, AnimatorAndStateSpeedsMultiply) {
    GameObject& o = actor("E");
    Animator& a = animateInline(o, R"({"states": [{"name": "S", "length": 1, "loop": true, "speed": 2,
        "events": [{"time": 0.5, "function": "hit"}]}]})");
    a.speed = 1.5f;  // clip runs at 3x: the event every 1/3 s
    t.frames(59);
    EXPECT_EQ(count("E.hit"), 3);  // at clip times 0.5, 1.5, 2.5
    EXPECT_NEAR(a.normalizedTime(), 59.0f / 60.0f * 3.0f, 1e-3f);
}

}  // namespace
}  // namespace st::test
