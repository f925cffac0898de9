// A world with the animation system, controllers from tests/engine/animation/data, and two test
// types: EventSink (receives clip events on the animated object and journals them) and StateProbe
// (a state behaviour that journals its entries, updates and exits through the object's sink).
#pragma once

#include "engine/animation/Animation.h"
#include "helpers/Recorder.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace st::test {

class EventSink : public Behaviour {
    ST_COMPONENT(EventSink)
public:
    Journal* journal = nullptr;
    std::string label = "S";
    std::string deactivateOn;  // a handler name that also deactivates the object

    static void describe(Fields<EventSink>& f) {
        f.handler("hit", &EventSink::hit);
        f.handler("count", &EventSink::count);
        f.handler("scale", &EventSink::scale);
        f.handler("say", &EventSink::say);
    }
    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void hit() { noteEvent("hit"); }
    void count(int n) { noteEvent("count(" + std::to_string(n) + ")"); }
    void scale(float f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "scale(%.2f)", f);
        noteEvent(buf);
    }
    void say(std::string s) { noteEvent("say(" + s + ")"); }

private:
    void noteEvent(const std::string& what) {
        note(what);
        if (!deactivateOn.empty() && what.rfind(deactivateOn, 0) == 0) gameObject().setActive(false);
    }
};

class StateProbe : public StateMachineBehaviour {
    ST_COMPONENT(StateProbe)
public:
    std::string label = "?";
    int value = 0;
    int entries = 0;
    std::string playOnEnter;  // a state this behaviour asks for when its state is entered

    static void describe(Fields<StateProbe>& f) {
        f.field("label", &StateProbe::label);
        f.field("value", &StateProbe::value);
        f.field("playOnEnter", &StateProbe::playOnEnter);
    }
    void onStateEnter(Animator& a, GameObject& o) override {
        ++entries;
        note(o, "enter " + label + ":" + std::to_string(value) + "#" + std::to_string(entries));
        if (!playOnEnter.empty()) a.play(playOnEnter);
    }
    void onStateUpdate(Animator&, GameObject& o) override { note(o, "stay " + label); }
    void onStateExit(Animator&, GameObject& o) override { note(o, "exit " + label); }

private:
    static void note(GameObject& o, const std::string& what) {
        if (auto* sink = o.getComponent<EventSink>()) sink->note(what);
    }
};

inline std::string animationDataDir() { return std::string(STOMPTOWN_SOURCE_DIR) + "/tests/engine/animation/data"; }

class AnimationTest : public ::testing::Test {
protected:
    TestWorld t;
    TraceLog trace{t.world};
    AnimationSystem* system = nullptr;

    AnimationTest() {
        installAnimation(t.world);
        system = t.world.system<AnimationSystem>();
        system->setContentDir(animationDataDir());
        t.world.types().add<StateProbe>();
    }
    ~AnimationTest() override { t.world.trace().setListener(nullptr); }

    // An object with an EventSink writing to the journal under `name`.
    GameObject& actor(const std::string& name = "A") {
        GameObject& o = t.world.createObject(name);
        auto sink = std::make_shared<EventSink>();
        sink->journal = &t.journal;
        sink->label = name;
        o.addComponentShared(sink);
        return o;
    }
    // Adds an animator running a controller file from the data directory.
    Animator& animate(GameObject& o, const std::string& file) {
        auto a = std::make_shared<Animator>();
        a->controller = file;
        o.addComponentShared(a);
        return *a;
    }
    // Adds an animator running a controller given as JSON text.
    Animator& animateInline(GameObject& o, const std::string& json) {
        auto& a = o.addComponent<Animator>();
        a.useController(AnimatorController::fromJson(Json::parse(json), "inline"));
        return a;
    }
    // The texts of the debug-log (or error) lines so far.
    std::vector<std::string> lines(const std::string& type = "log") const {
        std::vector<std::string> out;
        for (const Json& e : trace.of(type)) out.push_back(e["text"].get<std::string>());
        return out;
    }
    // How many journal entries equal `entry`.
    long count(const std::string& entry) const { return std::count(t.journal.begin(), t.journal.end(), entry); }
};

}  // namespace st::test
