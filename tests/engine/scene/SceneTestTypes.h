// Small component types the scene tests put into scene files, and a fixture that loads the
// test project (data/project.json) into a world.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace st::test {

// Plain values of every kind a field can hold.
class Crate : public Component {
    ST_COMPONENT(Crate)
public:
    float mass = 1.0f;
    int count = 0;
    bool fragile = false;
    std::string label;
    Vec3 size{1.0f};
    Vec2 offset{0.0f};
    Color tint;
    Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    LayerNames stacks;

    static void describe(Fields<Crate>& f) {
        f.field("mass", &Crate::mass)
            .field("count", &Crate::count)
            .field("fragile", &Crate::fragile)
            .field("label", &Crate::label)
            .field("size", &Crate::size)
            .field("offset", &Crate::offset)
            .field("tint", &Crate::tint)
            .field("turn", &Crate::turn)
            .field("stacks", &Crate::stacks);
    }
};

// Links of every kind.
class Pointer : public Behaviour {
    ST_COMPONENT(Pointer)
public:
    ObjectLink target;
    ComponentLink<Crate> crate;
    ComponentLink<Crate> crateByPath;
    std::vector<ObjectLink> waypoints;
    std::vector<float> weights;
    std::vector<ComponentLink<Crate>> crates;

    static void describe(Fields<Pointer>& f) {
        f.field("target", &Pointer::target)
            .field("crate", &Pointer::crate)
            .field("crateByPath", &Pointer::crateByPath)
            .field("waypoints", &Pointer::waypoints)
            .field("weights", &Pointer::weights)
            .field("crates", &Pointer::crates);
    }
};

// Lives in the Soldier template: links inside the template and to another template.
class Gun : public Behaviour {
    ST_COMPONENT(Gun)
public:
    ObjectLink muzzle;
    ComponentLink<Crate> ammo;
    ObjectLink bullet;  // a template
    float rate = 1.0f;
    int shots = 0;  // state: shots fired so far

    static void describe(Fields<Gun>& f) {
        f.field("muzzle", &Gun::muzzle).field("ammo", &Gun::ammo).field("bullet", &Gun::bullet).field("rate", &Gun::rate);
        f.state("shots", &Gun::shots);
    }
};

// Writes its lifecycle to the log ("label.awake", "label.update"...), loads scenes from its
// update when told to, and schedules a handler from start.
class Actor : public Behaviour {
    ST_COMPONENT(Actor)
public:
    std::string label = "?";
    std::vector<std::string> loadOnUpdate;  // scene names requested, in order, on the first update
    std::string loadAsyncOnStart;           // held background load started from start
    float pingAfter = -1.0f;                // schedules "ping" from start when >= 0
    std::string awaitLoad;                  // a routine from start loads it and waits for the load
    bool loadedFlag = false;
    std::shared_ptr<SceneLoadOperation> async;

    static void describe(Fields<Actor>& f) {
        f.field("label", &Actor::label)
            .field("loadOnUpdate", &Actor::loadOnUpdate)
            .field("loadAsyncOnStart", &Actor::loadAsyncOnStart)
            .field("pingAfter", &Actor::pingAfter)
            .handler("ping", &Actor::ping);
    }

    void awake() override { debugLog(label + ".awake"); }
    void start() override {
        debugLog(label + ".start");
        if (pingAfter >= 0.0f) invoke("ping", pingAfter);
        if (!awaitLoad.empty()) startRoutine(loadAndWait());
        if (!loadAsyncOnStart.empty()) {
            async = world().system<SceneManager>()->loadSceneAsync(loadAsyncOnStart);
            if (async) {
                async->allowSceneActivation = false;
                debugLog(label + ".progress " + std::to_string(async->progress()));
            }
        }
    }
    void update() override {
        debugLog(label + ".update");
        if (loadOnUpdate.empty() || loadedFlag) return;
        for (const auto& name : loadOnUpdate) world().system<SceneManager>()->loadScene(name);
        loadedFlag = true;  // the handler runs to its end after asking for a scene
        debugLog(label + ".flag");
    }
    void lateUpdate() override { debugLog(label + ".late"); }
    void ping() { debugLog(label + ".ping"); }
    Routine loadAndWait() {
        auto op = world().system<SceneManager>()->loadSceneAsync(awaitLoad);
        co_await waitForLoad(op);
        debugLog(label + ".loaded " + world().system<SceneManager>()->activeSceneName());
    }
};

// A type whose construction fails.
class Grumpy : public Component {
    ST_COMPONENT(Grumpy)
public:
    Grumpy() { throw std::runtime_error("Grumpy will not be made"); }
    static void describe(Fields<Grumpy>&) {}
};

inline void registerSceneTestTypes(World& w) {
    w.types().add<Grumpy>();
    w.types().add<Crate>();
    w.types().add<Pointer>();
    w.types().add<Gun>();
    w.types().add<Actor>();
}

inline std::string dataPath(const std::string& rel) {
    return std::string(STOMPTOWN_SOURCE_DIR) + "/tests/engine/scene/data/" + rel;
}

// A world with the scene manager, the test types and the test project; every trace event is
// kept (log lines as "frame:text").
struct SceneWorld {
    std::vector<Json> events;
    World world;
    SceneManager& scenes;
    explicit SceneWorld(bool useProject = true) : scenes(installScene(world)) {
        registerSceneTestTypes(world);
        world.trace().setListener([this](const Json& e) { events.push_back(e); });
        if (useProject) scenes.useProject(dataPath("project.json"));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
    uint64_t frame() const { return world.clock().frame; }
    // Log lines as "frame:text", errors as "frame:error:text", scene changes as "frame:scene:name".
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            const std::string f = std::to_string(e["frame"].get<uint64_t>()) + ":";
            const std::string type = e["type"].get<std::string>();
            if (type == "log") out.push_back(f + e["text"].get<std::string>());
            if (type == "error") out.push_back(f + "error:" + e["text"].get<std::string>());
            if (type == "scene") out.push_back(f + "scene:" + e["name"].get<std::string>());
        }
        return out;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e["type"] == "error") out.push_back(e["text"].get<std::string>());
        return out;
    }
};

}  // namespace st::test
