// Menu and level-flow scenes for tests: a complete engine (Host) with the flow and level types,
// fake advertising services behind a live advertising front, a build list of the small scene
// files in tests/game/flow/data, and helpers that read cues, adverts and scene changes back
// from the trace.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/host/Host.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/AudioManager.h"
#include "game/flow/FlowTypes.h"
#include "game/level/LevelTypes.h"
#include "game/monetisation/AdsNetwork.h"
#include "helpers/FakeAds.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace st::game::test {

inline std::string flowData(const std::string& file) {
    return std::string(STOMPTOWN_SOURCE_DIR) + "/tests/game/flow/data/" + file;
}

struct FlowWorld {
    Host host{[] {
        HostOptions o;
        o.registerTypes = [](TypeRegistry& t) {
            registerFlowTypes(t);
            registerLevelTypes(t);
        };
        return o;
    }()};
    World& world = host.world();
    SceneManager& scenes = host.scenes();
    Settings& store = host.settings();
    st::test::TraceLog trace{world};
    st::test::FakeAds ads = st::test::FakeAds::install(world);

    FlowWorld() {
        for (const char* name :
             {"MainMenu", "Level_selection", "LoadingLevel", "Level1", "Level3", "Level5", "Level7", "Broken"})
            scenes.addScene(name, flowData(std::string(name) + ".json"));
        scenes.addScene("Level9", flowData("Broken.json"));  // a level whose file has errors
        world.createObject("AdsNetwork").addComponent<AdsNetwork>();  // kept across scenes
        frames(1);
        ads.calls->clear();
        trace.clear();
    }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    void seconds(double s, float dt = 1.0f / 60.0f) { frames(static_cast<int>(s / dt + 0.5), dt); }

    // An audio manager in the running scene with the button and level-complete clips; it takes
    // over on the next frame (call frames(1) before relying on it).
    AudioManager& audioManager() {
        GameObject& o = world.createObject("AudioManager");
        o.addComponent<AudioSource>().playOnAwake = false;
        auto& m = o.addComponent<AudioManager>();
        m.ButtonClick = "click";
        m.LevelCompleteSound = "complete";
        return m;
    }
    // Loads a scene of the build list at once (as if the game had gone there).
    void enter(const std::string& scene) {
        ASSERT_TRUE(scenes.loadScene(scene));
        frames(1);
    }

    // Clips of the cues played so far.
    std::vector<std::string> cues() const {
        std::vector<std::string> out;
        for (const Json& e : trace.of("cue")) out.push_back(e["clip"].get<std::string>());
        return out;
    }
    // Scenes that took over, in order.
    std::vector<std::string> scenesEntered() const {
        std::vector<std::string> out;
        for (const Json& e : trace.of("scene")) out.push_back(e["name"].get<std::string>());
        return out;
    }
    // Full-screen adverts shown: "interstitial" (an advert of kind 1 with everything loaded) or
    // "video" (what kind 2 shows).
    std::vector<std::string> advertsShown() const {
        std::vector<std::string> out;
        for (const std::string& c : *ads.calls) {
            if (c.starts_with("interstitial") && c.ends_with(".show")) out.push_back("interstitial");
            if (c == "rewarded.show") out.push_back("rewarded");
            if (c.starts_with("video.show")) out.push_back("video");
        }
        return out;
    }
    int bannersHidden() const {
        int n = 0;
        for (const std::string& c : ads.only({"banner"}))
            if (c.ends_with(".hide")) ++n;
        return n;
    }
    bool audioPaused() const { return st::audioPaused(world); }
};

}  // namespace st::game::test
