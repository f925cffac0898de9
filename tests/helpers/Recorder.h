// Test behaviour that writes every call it gets into a shared journal ("A.update", "B.start"...).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace st::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
    ST_COMPONENT(Recorder)
public:
    Journal* journal = nullptr;
    std::string label = "R";
    int value = 0;
    ObjectLink target;

    static void describe(Fields<Recorder>& f) {
        f.field("label", &Recorder::label);
        f.field("value", &Recorder::value);
        f.field("target", &Recorder::target);
        f.handler("ping", &Recorder::ping);
        f.handler("add", &Recorder::add);
    }

    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
    void ping() { note("ping@" + std::to_string(static_cast<int>(world().time() * 1000 + 0.5))); }
    void add(int n) {
        value += n;
        note("add" + std::to_string(n));
    }
};

// A world stepped at a fixed 1/60 s, as headless runs do.
struct TestWorld {
    Journal journal;  // before the world: behaviours write to it while the world goes
    World world;
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // The journal's entries that contain any of the words.
    Journal only(std::initializer_list<const char*> words) const {
        Journal out;
        for (const auto& e : journal)
            for (const char* w : words)
                if (e.find(w) != std::string::npos) {
                    out.push_back(e);
                    break;
                }
        return out;
    }
    void seconds(double s, float dt = 1.0f / 60.0f) { frames(static_cast<int>(s / dt + 0.5), dt); }
    Recorder& recorder(GameObject& o, const std::string& label) {
        auto r = std::make_shared<Recorder>();
        r->journal = &journal;
        r->label = label;
        o.addComponentShared(r);
        return *r;
    }
};

}  // namespace st::test
