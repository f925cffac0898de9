// Audio sources, one-shots, music and the global pause, with a backend that records its calls.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "helpers/Recorder.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

#include <map>

namespace st::test {
namespace {

// Remembers what the device would have been told.
struct RecordingBackend : AudioBackend {
    // Both pointers borrow the fixture's containers, so a test can still read the log after the
    // backend has been moved into the audio system.
    std::vector<std::string>* calls;
    // The device is told to stop by voice id alone. start() files the clip name under that id so
    // that stop() can log a readable name.
    std::map<uint64_t, std::string>* clips;
    RecordingBackend(std::vector<std::string>* c, std::map<uint64_t, std::string>* k) : calls(c), clips(k) {}
    void start(const Voice& v) override {
        (*clips)[v.id] = v.clip;
        calls->push_back("start " + v.clip);
    }
    void stop(uint64_t id) override { calls->push_back("stop " + (*clips)[id]); }
    void setPaused(bool p) override { calls->push_back(p ? "pause" : "unpause"); }
};

// The fixture installs audio in a fresh world and swaps in the recording backend, so each test can
// compare three views of one event: the live voices, the trace and the calls that reached the
// device.
struct Audio : ::testing::Test {
    std::vector<std::string> device;  // before the world, which silences its voices as it goes
    std::map<uint64_t, std::string> deviceClips;
    TestWorld t;
    TraceLog trace{t.world};
    AudioSystem* audio = nullptr;

    Audio() {
        installAudio(t.world);
        audio = t.world.system<AudioSystem>();
        audio->setBackend(std::make_unique<RecordingBackend>(&device, &deviceClips));
        // Anything logged while the backend was being installed is dropped, so a test can compare
        // the whole list from its first entry.
        device.clear();
        // The lengths set the timings used below: a 0.2 s click is over after a quarter of a
        // second while the 0.5 s shot is still sounding, and 60 s is twice the theme's 30 s.
        audio->bank().add({"ButtonClick", 0.2f, "click"});
        audio->bank().add({"Shoot", 0.5f, "shot"});
        audio->bank().add({"Theme", 30.0f, "music"});
    }
    // A source set up before it joins the world, as the scene loader does.
    AudioSource& source(const std::string& name, const std::string& clip = "", bool loop = false,
                        bool playOnAwake = false, GameObject* parent = nullptr) {
        // With playOnAwake the voice begins while the component is being added, so clip and loop
        // must be filled in before addComponentShared.
        auto s = std::make_shared<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        t.world.createObject(name, parent).addComponentShared(s);
        return *s;
    }
    // The order matters: the tests expect the voices in the order they were begun, overlapping
    // copies of one clip included.
    std::vector<std::string> sounding(const AudioSource& s) const {
        std::vector<std::string> out;
        for (const Voice* v : audio->voicesOf(s)) out.push_back(v->clip);
        return out;
    }
    // The expected trace entry for a one-shot. The paused flag tells whether the global pause was
    // on when the cue was asked for, not whether it was ever held.
    static Json cue(const char* clip, const char* object, bool paused) {
        return Json{{"clip", clip}, {"object", object}, {"paused", paused}};
    }
};

TEST_F(Audio, OneShotsOverlapAndEachEndsAfterItsOwnLength) {
    AudioSource& cues = source("AudioManager", "Theme");
    cues.playOneShot("ButtonClick");
    cues.playOneShot("Shoot");
    cues.playOneShot("ButtonClick");
    cues.playOneShot("");  // nothing
    EXPECT_EQ(sounding(cues), (std::vector<std::string>{"ButtonClick", "Shoot", "ButtonClick"}));
    EXPECT_FALSE(cues.isPlaying());  // one-shots leave the source's own clip alone
    EXPECT_EQ(cues.clip, "Theme");

    // Both clicks (0.2 s) have run out by now, and the shot has 0.25 s of its 0.5 s left.
    t.seconds(0.25);
    EXPECT_EQ(sounding(cues), (std::vector<std::string>{"Shoot"}));
    t.world.setTimeScale(0.0f);  // the game clock stopping does not stop sound
    // Real time reaches 0.55 s, past the shot's end, although the game clock has not moved since
    // the previous step.
    t.seconds(0.3);
    EXPECT_TRUE(sounding(cues).empty());

    EXPECT_EQ(trace.of("cue"), (std::vector<Json>{cue("ButtonClick", "AudioManager", false),
                                                 cue("Shoot", "AudioManager", false),
                                                 cue("ButtonClick", "AudioManager", false)}));
    // Starts come in call order and stops in order of ending, so both clicks stop ahead of the
    // shot begun between them. The empty clip name never reached the device.
    EXPECT_EQ(device, (std::vector<std::string>{"start ButtonClick", "start Shoot", "start ButtonClick",
                                                "stop ButtonClick", "stop ButtonClick", "stop Shoot"}));
}

TEST_F(Audio, ThePauseHoldsEverySourceAndCuesBegunWhilePausedSoundAfterTheUnpause) {
    AudioSource& music = source("Music", "Theme", true, true);
    AudioSource& cues = source("AudioManager");
    cues.playOneShot("Shoot");
    t.seconds(0.2);
    audio->setPaused(true);
    // A cue asked for during the pause gets its voice at once, but the device is not told yet. The
    // voice waits with its full length.
    cues.playOneShot("ButtonClick");  // the pause button's own cue
    audio->setPaused(true);           // no change: no second trace
    t.seconds(5.0);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(sounding(cues), (std::vector<std::string>{"Shoot", "ButtonClick"}));
    const Voice* held = audio->voicesOf(cues)[1];
    EXPECT_FALSE(held->started);
    // Five seconds of pause took nothing off either voice: the click keeps all of its 0.2 s, and
    // the shot keeps the 0.3 s left after playing for 0.2 s.
    EXPECT_FLOAT_EQ(held->remaining, 0.2f);
    EXPECT_NEAR(audio->voicesOf(cues)[0]->remaining, 0.3f, 1e-3f);

    audio->setPaused(false);
    // Counting resumes for both: the click's 0.2 s run out, while the shot goes from 0.3 s to 0.05
    // s and needs the next step to end.
    t.seconds(0.25);
    EXPECT_EQ(sounding(cues), (std::vector<std::string>{"Shoot"}));
    t.seconds(0.1);
    EXPECT_TRUE(sounding(cues).empty());
    EXPECT_TRUE(music.isPlaying());

    EXPECT_EQ(trace.of("audio-pause"), (std::vector<Json>{{{"value", true}}, {{"value", false}}}));
    EXPECT_EQ(trace.of("cue"),
              (std::vector<Json>{cue("Shoot", "AudioManager", false), cue("ButtonClick", "AudioManager", true)}));
    // The held click starts after "unpause", so the device never gets a start during the pause.
    // The theme and the shot are not started again.
    EXPECT_EQ(device, (std::vector<std::string>{"start Theme", "start Shoot", "pause", "unpause", "start ButtonClick",
                                                "stop ButtonClick", "stop Shoot"}));
}

TEST_F(Audio, MusicPlaysWhileItsObjectIsActive) {
    auto& level = t.world.createObject("Level");
    AudioSource& music = source("BgMusic", "Theme", true, true, &level);
    EXPECT_TRUE(music.isPlaying());
    t.seconds(60.0);  // a loop does not run out
    EXPECT_TRUE(music.isPlaying());

    music.gameObject().setActive(false);  // stopBgMusic
    EXPECT_FALSE(music.isPlaying());
    // Switching the object off removes the voice altogether instead of leaving it muted, which is
    // why switching it on again counts as a new play in the trace.
    EXPECT_TRUE(audio->voices().empty());
    music.gameObject().setActive(true);   // PlayBgMusic: starts with its object
    EXPECT_TRUE(music.isPlaying());
    level.setActive(false);               // a parent switching off silences it too
    EXPECT_FALSE(music.isPlaying());

    AudioSource& quiet = source("Ambience", "Theme", true, false);
    EXPECT_FALSE(quiet.isPlaying());  // no playOnAwake: waits for play()
    quiet.play();
    quiet.playOneShot("Shoot");
    quiet.stop();  // silences the one-shot too
    EXPECT_TRUE(audio->voicesOf(quiet).empty());

    // The theme under Level is listed twice, for its creation and for its reactivation. The
    // one-shot on Ambience is missing here because one-shots are traced as "cue".
    const std::vector<Json> plays{{{"clip", "Theme"}, {"object", "Level/BgMusic"}, {"paused", false}},
                                  {{"clip", "Theme"}, {"object", "Level/BgMusic"}, {"paused", false}},
                                  {{"clip", "Theme"}, {"object", "Ambience"}, {"paused", false}}};
    EXPECT_EQ(trace.of("audio-play"), plays);
    // The two stops of BgMusic come from its own switch-off and from its parent's. stop() on
    // Ambience ended two voices but is traced once, per source and not per voice.
    EXPECT_EQ(trace.of("audio-stop"), (std::vector<Json>{{{"object", "Level/BgMusic"}}, {{"object", "Level/BgMusic"}},
                                                        {{"object", "Ambience"}}}));
}

TEST_F(Audio, ThePauseOutlivesASceneSwapAndHoldsTheNewScenesMusic) {
    AudioSource& oldMusic = source("Music", "Theme", true, true);
    (void)oldMusic;
    t.frames(1);
    audio->setPaused(true);
    AudioSource* newMusic = nullptr;
    // The callback runs during the frames that follow, not inside this call, so newMusic stays
    // null until then and is checked before use.
    t.world.requestSceneSwap([&] { newMusic = &source("MenuMusic", "Theme", true, true); });
    t.frames(2);
    ASSERT_NE(newMusic, nullptr);
    EXPECT_TRUE(audio->paused());
    EXPECT_TRUE(audioPaused(t.world));
    ASSERT_EQ(audio->voices().size(), 1u);  // the old scene's music went with its scene
    EXPECT_EQ(audio->voices()[0].object, "MenuMusic");
    // The new music has its voice from the start but is held, just like a cue begun during a
    // pause.
    EXPECT_FALSE(audio->voices()[0].started);
    EXPECT_TRUE(trace.of("audio-stop").empty());  // a scene change is no stop of the game's

    setAudioPaused(t.world, false);
    // Lifting the pause starts held voices at once, with no frame in between.
    EXPECT_TRUE(audio->voices()[0].started);
    EXPECT_EQ(device.back(), "start Theme");
    EXPECT_EQ(trace.of("audio-pause").size(), 2u);
}

TEST_F(Audio, ASwitchedOffSourcePlaysNothingAndUnknownClipsAreReportedOnce) {
    AudioSource& s = source("Cues");
    s.setEnabled(false);
    s.playOneShot("ButtonClick");
    EXPECT_TRUE(audio->voices().empty());
    EXPECT_TRUE(trace.of("cue").empty());
    // The refused cue leaves one log line in place of a cue entry. The log count below builds on
    // it.
    EXPECT_EQ(trace.of("log").size(), 1u);

    s.setEnabled(true);
    s.playOneShot("Mystery");
    s.playOneShot("Mystery");
    ASSERT_EQ(audio->voices().size(), 2u);
    // An unknown clip still gets a voice, with a fallback length, so a missing bank entry does not
    // change which cues the game is seen to play.
    EXPECT_FLOAT_EQ(audio->voices()[0].length, SoundBank::kUnknownClipLength);
    // Two Mystery cues add a single line to the one already there, yet both are traced as cues.
    EXPECT_EQ(trace.of("log").size(), 2u);
    EXPECT_EQ(trace.of("cue").size(), 2u);
}

TEST(SoundBankFile, ReadsClipsAndReportsBadEntries) {
    SoundBank bank;
    std::vector<std::string> errors;
    // Three entries are refused, each with its own error: Broken has no length, Negative has one
    // below zero, and Odd has a recipe that is not a string. Theme is accepted, since a recipe may
    // be left out.
    bank.addFromJson(Json::parse(R"({
        "ButtonClick": {"length": 0.15, "recipe": "click"},
        "Theme": {"length": 42},
        "Broken": {"recipe": "noise"},
        "Negative": {"length": -1},
        "Odd": {"length": 1, "recipe": 3}
    })"), errors);
    EXPECT_EQ(bank.size(), 2u);
    ASSERT_NE(bank.find("ButtonClick"), nullptr);
    EXPECT_EQ(bank.find("ButtonClick")->recipe, "click");
    EXPECT_FLOAT_EQ(bank.lengthOf("Theme"), 42.0f);
    EXPECT_EQ(bank.find("Theme")->recipe, "");
    EXPECT_EQ(errors.size(), 3u);
    // Errors are appended to the caller's list, so a document that is not an object brings the
    // total from three to four.
    bank.addFromJson(Json::array(), errors);
    EXPECT_EQ(errors.size(), 4u);
}

}  // namespace
}  // namespace st::test
