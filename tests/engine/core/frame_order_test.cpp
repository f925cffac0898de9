// The frame runs its phases in the host's fixed order, physics steps follow the scaled clock.
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

class PhaseRecorder : public System {
public:
    explicit PhaseRecorder(Journal& j) : j_(j) {}
    void readInput(World&) override { j_.push_back("input"); }
    void physicsStep(World&, float dt) override { j_.push_back(dt == 0.02f ? "physics" : "physics?"); }
    void pointerEvents(World&) override { j_.push_back("pointer"); }
    void animate(World&, float) override { j_.push_back("animate"); }
    void navigate(World&, float) override { j_.push_back("navigate"); }
    void endFrame(World&) override { j_.push_back("end"); }

private:
    Journal& j_;
};

// Schedules a call and starts a routine from its start, to see where they land in the frame.
class Scheduling : public Behaviour {
    ST_COMPONENT(Scheduling)
public:
    Journal* journal = nullptr;
    static void describe(Fields<Scheduling>& f) { f.handler("called", &Scheduling::called); }
    void start() override {
        invoke("called", 0.0f);
        startRoutine(run());
    }
    void called() { journal->push_back("invoked"); }
    Routine run() {
        co_await nextFrame();
        journal->push_back("routine");
    }
};

TEST(FrameOrder, PhasesRunInTheHostOrder) {
    TestWorld t;
    t.world.addSystem(std::make_unique<PhaseRecorder>(t.journal));
    auto& o = t.world.createObject("A");
    t.recorder(o, "A");
    auto s = std::make_shared<Scheduling>();
    s->journal = &t.journal;
    o.addComponentShared(s);
    t.journal.clear();

    // 0.04 s of game time: two physics steps in this frame.
    t.world.frame(0.04f);
    t.world.frame(0.02f);
    const Journal expected = {
        // frame 1
        "input", "A.start", "A.fixed", "physics", "A.fixed", "physics", "pointer", "A.update", "invoked",
        "animate", "navigate", "A.late", "end",
        // frame 2: the routine that waited one frame resumes after the scheduled handlers' place
        "input", "A.fixed", "physics", "pointer", "A.update", "routine", "animate", "navigate", "A.late", "end"};
    EXPECT_EQ(t.journal, expected);
}

TEST(FrameOrder, PhysicsStepsPerSecondFollowTheTimeScale) {
    struct Case {
        float scale;
        int stepsPerSecond;
    };
    for (Case c : {Case{1.0f, 50}, Case{0.2f, 10}, Case{0.4f, 20}, Case{0.0f, 0}}) {
        TestWorld t;
        Journal steps;
        struct Counter : System {
            int n = 0;
            void physicsStep(World&, float) override { ++n; }
        };
        auto& counter = t.world.addSystem(std::make_unique<Counter>());
        t.world.setTimeScale(c.scale);
        t.frames(60);  // one second of real time at 60 frames per second
        EXPECT_EQ(counter.n, c.stepsPerSecond) << "time scale " << c.scale;
    }
}

TEST(FrameOrder, NothingAdvancesAtTimeScaleZero) {
    TestWorld t;
    auto& o = t.world.createObject("A");
    auto& r = t.recorder(o, "A");
    t.frames(2);
    r.invoke("ping", 0.5f);
    struct Waiter : Behaviour {
        ST_COMPONENT(Waiter)
    public:
        bool done = false;
        static void describe(Fields<Waiter>&) {}
        Routine run() {
            co_await wait(0.1);
            done = true;
        }
    };
    auto& w = o.addComponent<Waiter>();
    w.startRoutine(w.run());
    const double clockBefore = t.world.time();
    t.world.setTimeScale(0.0f);
    t.journal.clear();
    t.frames(600);
    EXPECT_EQ(t.world.time(), clockBefore);
    EXPECT_EQ(t.world.deltaTime(), 0.0f);
    EXPECT_FALSE(w.done);
    for (const auto& e : t.journal) {
        EXPECT_NE(e, "A.fixed");
        EXPECT_EQ(e.rfind("A.ping", 0), std::string::npos);
    }
    // update and lateUpdate still run: the pause panel's buttons must answer.
    EXPECT_NE(std::find(t.journal.begin(), t.journal.end(), "A.update"), t.journal.end());
    t.world.setTimeScale(1.0f);
    t.seconds(0.6);
    EXPECT_TRUE(w.done);
}

TEST(FrameOrder, LongFramesAreClamped) {
    TestWorld t;
    t.world.frame(5.0f);
    EXPECT_FLOAT_EQ(t.world.deltaTime(), t.world.clock().maximumDeltaTime);
}

TEST(FrameOrder, StartRunsOnceBeforeTheFirstCallAndAwakeBeforeAnyStart) {
    TestWorld t;
    auto root = GameObject::create("Scene");
    auto& a = root->createChild("A");
    auto& b = root->createChild("B");
    auto ra = std::make_shared<Recorder>();
    ra->journal = &t.journal;
    ra->label = "A";
    a.addComponentShared(ra);
    auto rb = std::make_shared<Recorder>();
    rb->journal = &t.journal;
    rb->label = "B";
    b.addComponentShared(rb);
    b.setActive(false);
    t.world.attach(root);
    t.frames(1);
    t.journal.clear();
    b.setActive(true);  // first activation: awake now, start before its first call
    t.frames(1);
    const Journal expected = {"B.awake", "B.enable", "B.start", "A.fixed", "B.fixed", "A.update", "B.update",
                              "A.late", "B.late"};
    EXPECT_EQ(t.journal, expected);
}

}  // namespace
}  // namespace st::test
