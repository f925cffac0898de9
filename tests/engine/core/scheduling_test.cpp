// Handlers scheduled by name and timed routines, on the game clock.
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

// Deactivating an object leaves its scheduled handlers in place, while destroying it drops them:
// of two identical pings only A's arrives.
TEST(Scheduling, HandlersFireOnInactiveObjectsAndAreDroppedWithDestroyedOnes) {
    TestWorld t;
    auto& a = t.world.createObject("A");
    auto& b = t.world.createObject("B");
    auto& ra = t.recorder(a, "A");
    auto& rb = t.recorder(b, "B");
    ra.invoke("ping", 0.5f);
    rb.invoke("ping", 0.5f);
    a.setActive(false);
    t.world.destroy(b);
    t.journal.clear();
    t.seconds(1.0);
    const Journal pings = t.only({"ping"});
    ASSERT_EQ(pings.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test; whatever follows
    // the @ is left open.
    EXPECT_EQ(pings[0].rfind("A.ping@", 0), 0u);
}

// The calls are scheduled out of order on purpose. The two due at 0.3 s tie and must keep their
// scheduling order, 3 before 4. The sum 1 + 2 + 3 + 4 = 10 shows that each argument arrived once.
TEST(Scheduling, DueCallsRunInDueOrderTiesInScheduleOrder) {
    TestWorld t;
    auto& o = t.world.createObject("A");
    auto& r = t.recorder(o, "A");
    r.invoke("add", 0.3f, 3);
    r.invoke("add", 0.1f, 1);
    r.invoke("add", 0.3f, 4);
    r.invoke("add", 0.2f, 2);
    t.journal.clear();
    t.seconds(0.5);
    EXPECT_EQ(t.only({"add"}), (Journal{"A.add1", "A.add2", "A.add3", "A.add4"}));
    EXPECT_EQ(r.value, 10);
}

// A call without an argument merges with a pending one for the same object, handler and due time,
// so code that schedules every frame on a stopped clock cannot pile up entries.
TEST(Scheduling, IdenticalPendingCallsMergeOthersDoNot) {
    TestWorld t;
    auto& o = t.world.createObject("A");
    auto& r = t.recorder(o, "A");
    t.world.setTimeScale(0.0f);
    // Scheduled every frame while the clock stands still: same object, handler and due time.
    for (int i = 0; i < 1000; ++i) {
        r.invoke("ping", 2.0f);
        t.frames(1);
    }
    EXPECT_EQ(t.world.scheduler().size(), 1u);
    // Calls with an argument, or due at other times, each count.
    r.invoke("add", 1.0f, 5);
    // An argument rules out merging even when both calls are equal. The count becomes the merged
    // ping, two adds and the ping due at 1 s, which makes 4, and both adds run for 5 + 5 = 10.
    r.invoke("add", 1.0f, 5);
    r.invoke("ping", 1.0f);
    EXPECT_EQ(t.world.scheduler().size(), 4u);
    t.world.setTimeScale(1.0f);
    t.journal.clear();
    t.seconds(2.5);
    EXPECT_EQ(t.only({"add", "ping"}).size(), 4u);
    EXPECT_EQ(r.value, 10);
}

// A handler that schedules itself with no delay must not run again in the same frame, or such a
// chain would hold up the frame. The recorded frame numbers have to be consecutive.
TEST(Scheduling, ZeroDelayFromAHandlerWaitsForTheNextFrame) {
    struct Chain : Behaviour {
        ST_COMPONENT(Chain)
    public:
        std::vector<uint64_t> frames;
        static void describe(Fields<Chain>& f) { f.handler("again", &Chain::again); }
        void again() {
            frames.push_back(world().clock().frame);
            // The frame is pushed before this check, so the third call schedules nothing and the
            // chain ends within the five frames run.
            if (frames.size() < 3) invoke("again", 0.0f);
        }
    };
    TestWorld t;
    auto& c = t.world.createObject("C").addComponent<Chain>();
    c.invoke("again", 0.0f);
    t.frames(5);
    ASSERT_EQ(c.frames.size(), 3u);
    EXPECT_EQ(c.frames[1], c.frames[0] + 1);
    EXPECT_EQ(c.frames[2], c.frames[1] + 1);
}

TEST(Scheduling, RepeatingUntilCancelledByName) {
    TestWorld t;
    auto& o = t.world.createObject("A");
    auto& r = t.recorder(o, "A");
    r.invokeRepeating("ping", 0.1f, 0.25f);
    t.journal.clear();
    // The next call would fall at 1.1 s, so stopping at 1.0 s leaves room for rounding in the
    // summed frame times.
    t.seconds(1.0);  // 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(t.only({"ping"}).size(), 4u);
    EXPECT_TRUE(r.isInvoking("ping"));
    r.cancelInvoke("ping");
    EXPECT_FALSE(r.isInvoking("ping"));
    t.seconds(1.0);
    EXPECT_EQ(t.only({"ping"}).size(), 4u);
}

TEST(Scheduling, UnknownHandlerIsOneErrorLine) {
    TestWorld t;
    std::vector<Json> events;
    t.world.trace().setListener([&](const Json& e) { events.push_back(e); });
    auto& r = t.recorder(t.world.createObject("A"), "A");
    r.invoke("nope", 0.1f);
    // No frame has run yet, so the error comes from invoke itself and not from the moment the call
    // falls due.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "error");
    EXPECT_NE(events[0]["text"].get<std::string>().find("nope"), std::string::npos);
}

// Leaves a mark after each wait, so the length of steps tells how far the routine got. The first
// two marks carry the frame number, which shows whether a zero wait gave up the frame.
class Stepper : public Behaviour {
    ST_COMPONENT(Stepper)
public:
    std::vector<std::string> steps;
    static void describe(Fields<Stepper>&) {}
    Routine run() {
        steps.push_back("begin@" + std::to_string(world().clock().frame));
        co_await wait(0.0);
        steps.push_back("zero@" + std::to_string(world().clock().frame));
        co_await wait(1.0);
        steps.push_back("one");
        co_await wait(1.0);
        steps.push_back("two");
    }
};

TEST(Routines, RunAtOnceUpToTheFirstWaitAndWaitAtLeastOneFrame) {
    TestWorld t;
    t.frames(3);
    auto& s = t.world.createObject("S").addComponent<Stepper>();
    s.startRoutine(s.run());
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin@3"}));
    t.frames(1);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin@3", "zero@4"}));
    // The extra 0.05 s is a margin of a few frames, since a wait ends on the first frame at or
    // after its due time.
    t.seconds(1.05);
    EXPECT_EQ(s.steps.back(), "one");
    t.seconds(1.05);
    EXPECT_EQ(s.steps.back(), "two");
    EXPECT_EQ(t.world.routineCount(), 0u);
}

TEST(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
    struct Case {
        const char* how;
    };
    for (const char* how : {"deactivate-self", "deactivate-parent", "destroy"}) {
        TestWorld t;
        auto& parent = t.world.createObject("P");
        auto& o = t.world.createObject("S", &parent);
        auto& s = o.addComponent<Stepper>();
        s.startRoutine(s.run());
        // Two frames take the routine past its zero wait and leave it suspended in the first
        // one-second wait, with two marks made.
        t.frames(2);
        ASSERT_EQ(s.steps.size(), 2u) << how;
        const std::string h = how;
        if (h == "deactivate-self") o.setActive(false);
        if (h == "deactivate-parent") parent.setActive(false);
        // Shared ownership keeps the object and its Stepper alive after the world destroys it, so
        // s.steps can still be read below.
        auto keep = o.shared_from_this();
        if (h == "destroy") t.world.destroy(o);
        EXPECT_EQ(t.world.routineCount(), 0u) << how;
        // Reactivating must not revive a stopped routine. The 3 s that follow would cover both
        // remaining waits if it did.
        if (h != "destroy") o.setActive(true), parent.setActive(true);
        t.seconds(3.0);
        EXPECT_EQ(s.steps.size(), 2u) << how;
    }
}

// Stopping a routine from inside its own step must not tear down the running coroutine. It runs on
// to its next wait and is not resumed from there, so after stays at 1.
TEST(Routines, ARoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    struct SelfOff : Behaviour {
        ST_COMPONENT(SelfOff)
    public:
        int after = 0;
        static void describe(Fields<SelfOff>&) {}
        Routine run() {
            co_await wait(0.1);
            gameObject().setActive(false);
            ++after;  // the rest of this step still runs
            co_await wait(0.1);
            ++after;
        }
    };
    TestWorld t;
    auto& s = t.world.createObject("S").addComponent<SelfOff>();
    s.startRoutine(s.run());
    t.seconds(1.0);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(t.world.routineCount(), 0u);
}

// Waits count game time: at scale 0.2 a one-second wait takes about 5 s of frames. After 4.0 s
// only the two opening marks exist; 5.1 s gives 1.02 s of game clock, just enough for the third.
TEST(Routines, DelaysStretchWithTheTimeScale) {
    TestWorld t;
    auto& s = t.world.createObject("S").addComponent<Stepper>();
    t.world.setTimeScale(0.2f);
    s.startRoutine(s.run());
    t.seconds(4.0);  // 0.8 s of game clock
    EXPECT_EQ(s.steps.size(), 2u);
    t.seconds(1.1);  // past 1 s of game clock
    EXPECT_EQ(s.steps.back(), "one");
}

}  // namespace
}  // namespace st::test
