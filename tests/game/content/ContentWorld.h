// The game's own content run in tests: a complete engine (Host) on the source tree's content/,
// every game type registered, the project read, scenes loaded by their build-list names, the
// trace kept in memory, and a few readings of a running level.
#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/host/Host.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "helpers/DataComplaints.h"
#include "helpers/TraceLog.h"

#include <fstream>
#include <string>
#include <vector>

namespace st::game::test {

inline std::filesystem::path contentDir() { return std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "content"; }

struct ContentWorld {
    Host host{[] {
        HostOptions o;
        o.contentDir = contentDir();
        o.registerTypes = [](TypeRegistry& t) { registerGameTypes(t); };
        return o;
    }()};
    World& world = host.world();
    st::test::TraceLog trace{world};
    bool projectRead = host.loadProject();
    bool soundsRead = readClipNames();

    // The clips of content/sounds, by name (their lengths do not matter here), so a cue naming a
    // clip the game does not have shows as a complaint.
    bool readClipNames() {
        std::ifstream in(contentDir() / "sounds" / "sounds.json");
        if (!in) return false;
        const Json j = Json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("clips")) return false;
        for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it)
            world.system<AudioSystem>()->bank().add(ClipInfo{it.key(), 0.5f, {}});
        return true;
    }

    bool load(const std::string& scene) { return host.scenes().loadScene(scene); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // A click on a UI control by its path, as the pointer routing delivers it next frame.
    void click(const std::string& path) { world.input().pushPointer(PointerEvent{PointerEvent::Kind::Click, path, {}, 0}); }
    void tap(const std::string& path) { world.input().pushPointer(PointerEvent{PointerEvent::Kind::Tap, path, {}, 0}); }
    std::string scene() { return host.scenes().activeSceneName(); }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const Json& e : trace.of("error")) out.push_back(e["text"].get<std::string>());
        return out;
    }
    // Log lines that tell of a fault in the data (see helpers/DataComplaints.h).
    std::vector<std::string> dataComplaints() const {
        std::vector<std::string> out;
        for (const Json& e : trace.of("log"))
            if (st::test::isDataComplaint(e["text"].get<std::string>())) out.push_back(e["text"].get<std::string>());
        return out;
    }
    size_t markersLeft() const { return world.countActiveWithTag("Surrender"); }
    // Objects whose activation the scene traces (the panels), in the order they were shown.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const Json& e : trace.of("activate")) out.push_back(e["object"].get<std::string>());
        return out;
    }
};

}  // namespace st::game::test
