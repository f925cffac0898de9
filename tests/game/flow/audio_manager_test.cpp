// The audio manager: cues through the live manager, overlapping one-shots, silent without one.
#include "game/flow/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace st::game {
namespace {

// Plays cues in a bare world with a real audio system and judges AudioManager by the cue events on
// the trace. AudioWorld collects those events, and its manager() builds an object with a source
// and an AudioManager, which becomes the live one only once the world runs a frame. The tests then
// send cues through the static AudioManager::cue, naming a member, and compare the clips that were
// recorded.
struct AudioWorld {
    World world;
    std::vector<Json> cues;
    AudioWorld() {
        installAudio(world);
        // The lambda keeps a pointer to this object, so an AudioWorld has to stay where it was
        // built.
        world.trace().setListener([this](const Json& e) {
            if (e["type"] == "cue") cues.push_back(e);
        });
    }
    AudioManager& manager(const std::string& name = "AudioManager") {
        auto& o = world.createObject(name);
        o.addComponent<AudioSource>().playOnAwake = false;
        auto& m = o.addComponent<AudioManager>();
        m.ButtonClick = "click";
        m.LevelCompleteSound = "complete";
        return m;
    }
};

TEST(AudioManager, CuesGoThroughTheLiveManagerAndOverlap) {
    AudioWorld a;
    AudioManager& m = a.manager();
    AudioManager::cue(&AudioManager::buttonSound);  // before its first frame: no live manager yet
    EXPECT_TRUE(a.cues.empty());
    a.world.frame(1.0f / 60);
    AudioManager::cue(&AudioManager::buttonSound);
    AudioManager::cue(&AudioManager::levelCompleteSound);
    AudioManager::cue(&AudioManager::EnemyDeath);  // no clip set: silent
    m.OnHuntingFishSound();                        // the overload without a clip plays nothing
    ASSERT_EQ(a.cues.size(), 2u);
    EXPECT_EQ(a.cues[0]["clip"], "click");
    EXPECT_EQ(a.cues[1]["clip"], "complete");
    auto* audio = a.world.system<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // No frame ran between the two cues, so two voices on one source show that the second did not
    // cut off the first.
    EXPECT_EQ(audio->voicesOf(*m.gameObject().getComponent<AudioSource>()).size(), 2u);
}

TEST(AudioManager, TheNextScenesManagerTakesOverAndNoManagerIsSilent) {
    AudioWorld a;
    a.manager("First");
    a.world.frame(1.0f / 60);
    ASSERT_TRUE(AudioManager::_Instance);
    a.world.requestSceneSwap([&] {});  // a scene without an audio manager
    // The swap has already happened when requestSceneSwap returns; no frame is needed to lose the
    // old manager.
    EXPECT_FALSE(AudioManager::_Instance);
    AudioManager::cue(&AudioManager::buttonSound);
    EXPECT_TRUE(a.cues.empty());
    a.world.requestSceneSwap([&] { a.manager("Second").ButtonClick = "click2"; });
    a.world.frame(1.0f / 60);
    AudioManager::cue(&AudioManager::buttonSound);
    ASSERT_EQ(a.cues.size(), 1u);
    EXPECT_EQ(a.cues[0]["clip"], "click2");
    EXPECT_EQ(a.cues[0]["object"], "Second");
}

TEST(AudioManager, MusicIsElementOneOfItsSources) {
    AudioWorld a;
    AudioManager& m = a.manager();
    auto& music = a.world.createObject("Music");
    auto& src = music.addComponent<AudioSource>();
    src.clip = "theme";
    src.loop = true;
    m.stopBgMusic();  // no element 1 yet: nothing happens
    EXPECT_TRUE(music.activeSelf());
    // Element 0 is left unlinked, so the music can only be found through element 1.
    m.adSource = {ComponentLink<AudioSource>(), ComponentLink<AudioSource>(&src)};
    m.stopBgMusic();
    EXPECT_FALSE(music.activeSelf());
    m.PlayBgMusic();
    EXPECT_TRUE(music.activeSelf());
    EXPECT_TRUE(src.isPlaying());
}

}  // namespace
}  // namespace st::game
