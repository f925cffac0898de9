// Particle effects: bursts end after their duration of game clock, loops go on, stop and play.
#include "engine/render/ParticleEffect.h"
#include "engine/render/Render.h"
#include "helpers/Recorder.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

// Rendering is installed before any effect exists, and the trace listens from the start, so the
// tests can compare whole event lists.
struct Particles : ::testing::Test {
    TestWorld t;
    TraceLog trace{t.world};
    Particles() { installRender(t.world); }
    ParticleEffect& effect(const std::string& name, float duration, bool loop, bool playOnAwake = false) {
        // Set up before it joins the world, as the scene loader does.
        auto p = std::make_shared<ParticleEffect>();
        p->duration = duration;
        p->loop = loop;
        p->playOnAwake = playOnAwake;
        t.world.createObject(name).addComponentShared(p);
        // The local shared pointer ends here. The reference stays usable because the object now
        // holds the component, and so only as long as that object lives.
        return *p;
    }
};

TEST_F(Particles, BurstEndsByItselfAfterItsDurationOfGameClock) {
    struct Case {
        float duration;
        bool loop;
        float timeScale;
        double seconds;
        bool playing;
    } cases[] = {
        {0.5f, false, 1.0f, 0.45, true},  {0.5f, false, 1.0f, 0.55, false},
        {0.5f, true, 1.0f, 3.0, true},    {0.5f, false, 0.0f, 2.0, true},   // a pause freezes the burst
        {0.5f, false, 0.5f, 0.9, true},   {0.5f, false, 0.5f, 1.1, false},  // slow motion stretches it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " loop " << c.loop << " scale " << c.timeScale
                                        << " after " << c.seconds);
        ParticleEffect& p = effect("Sparks", c.duration, c.loop);
        t.world.setTimeScale(c.timeScale);
        p.play();
        EXPECT_TRUE(p.isPlaying());
        t.seconds(c.seconds);
        EXPECT_EQ(p.isPlaying(), c.playing);
        // All rows share one world, so the scale is put back and the effect destroyed before the
        // next row starts.
        t.world.setTimeScale(1.0f);
        t.world.destroy(p.gameObject());
        t.frames(1);
    }
}

TEST_F(Particles, PlayAndStopAreTracedAndStopThenPlayRestarts) {
    ParticleEffect& p = effect("Muzzle", 1.0f, false);
    p.play();
    t.seconds(0.5);
    p.play();  // already playing: goes on without restarting
    EXPECT_NEAR(p.age(), 0.5f, 1e-3f);
    EXPECT_EQ(p.playCount(), 1u);
    p.stop();
    p.play();
    // Only a stop in between makes play begin again from age zero and raise the play count.
    EXPECT_EQ(p.age(), 0.0f);
    EXPECT_EQ(p.playCount(), 2u);
    // The 1.1 s run from the restart, past the 1.0 s duration, so the burst ends itself and adds
    // the final "end" event.
    t.seconds(1.1);
    EXPECT_FALSE(p.isPlaying());
    std::vector<Json> events;
    // Three play calls give two "play" events, because the one made while already playing leaves
    // no trace.
    for (const char* e : {"play", "stop", "play", "end"}) events.push_back(Json{{"object", "Muzzle"}, {"event", e}});
    EXPECT_EQ(trace.of("particles"), events);
}

TEST_F(Particles, FollowsItsObjectsActivation) {
    // No frame is run in this test, so each start and stop has to happen inside the call that
    // causes it.
    ParticleEffect& onAwake = effect("Dust", 1.0f, true, true);
    ParticleEffect& manual = effect("Hit", 1.0f, false);
    EXPECT_TRUE(onAwake.isPlaying());
    EXPECT_FALSE(manual.isPlaying());

    manual.gameObject().setActive(false);
    manual.play();  // an inactive effect does not play
    EXPECT_FALSE(manual.isPlaying());
    manual.gameObject().setActive(true);
    manual.play();
    onAwake.gameObject().setActive(false);
    manual.gameObject().setActive(false);
    EXPECT_FALSE(onAwake.isPlaying());
    EXPECT_FALSE(manual.isPlaying());

    onAwake.gameObject().setActive(true);  // plays again on activation
    manual.gameObject().setActive(true);
    EXPECT_TRUE(onAwake.isPlaying());
    // One play came from joining the world and one from the reactivation. The manual effect was
    // playing when its object went inactive too, but without playOnAwake it does not resume.
    EXPECT_EQ(onAwake.playCount(), 2u);
    EXPECT_FALSE(manual.isPlaying());
}

}  // namespace
}  // namespace st::test
