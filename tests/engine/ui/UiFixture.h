// A world with the UI installed, a canvas, and behaviours that journal the handlers and taps
// that reach them.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UISystem.h"
#include "helpers/Recorder.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

namespace st::test {

// Handlers of every argument kind, and taps.
class Panel : public Behaviour {
    ST_COMPONENT(Panel)
public:
    // While this is null the handlers run without recording anything; UiWorld::with sets it.
    Journal* journal = nullptr;
    // Bindings find handlers by these names. Sound registers won alone, which lets the tests ask
    // it for a handler it lacks.
    static void describe(Fields<Panel>& f) {
        f.handler("won", &Panel::won);
        f.handler("setLevel", &Panel::setLevel);
        f.handler("setSpeed", &Panel::setSpeed);
        f.handler("setFlag", &Panel::setFlag);
        f.handler("setName", &Panel::setName);
        f.handler("show", &Panel::show);
    }
    void note(const std::string& s) {
        if (journal) journal->push_back("Panel." + s);
    }
    void won() { note("won"); }
    void setLevel(int n) { note("setLevel " + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so 1.5 is journaled as "setSpeed 1.500000".
    void setSpeed(float v) { note("setSpeed " + std::to_string(v)); }
    void setFlag(bool b) { note(std::string("setFlag ") + (b ? "true" : "false")); }
    void setName(std::string s) { note("setName " + s); }
    // An empty link is journaled as "nothing" instead of being dereferenced.
    void show(ObjectLink o) { note("show " + (o ? o.get()->path() : std::string("nothing"))); }
    void onTap() override { note("tap"); }
};

// A second type with a handler of the same name.
class Sound : public Behaviour {
    ST_COMPONENT(Sound)
public:
    Journal* journal = nullptr;
    static void describe(Fields<Sound>& f) { f.handler("won", &Sound::won); }
    void won() {
        if (journal) journal->push_back("Sound.won");
    }
    void onTap() override {
        if (journal) journal->push_back("Sound.tap");
    }
};

struct UiWorld : ::testing::Test {
    TestWorld t;
    // Declared after t because it is built from that world.
    TraceLog trace{t.world};
    UISystem* uiSystem = nullptr;
    GameObject* canvas = nullptr;

    // The UI has to be installed before its system can be looked up and before a canvas is added.
    UiWorld() {
        installUi(t.world);
        uiSystem = t.world.system<UISystem>();
        canvas = &t.world.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    template <class T>
    T& with(GameObject& o) {
        // The journal is set before the component joins its object, so whatever runs on joining
        // can already write to it.
        auto c = std::make_shared<T>();
        c->journal = &t.journal;
        o.addComponentShared(c);
        return *c;
    }
    // A widget placed by anchors, pivot, position and size.
    GameObject& widget(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                       Vec2 position, Vec2 size) {
        GameObject& o = t.world.createObject(name, &parent);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }
    // With the defaults the button is 100 x 100 and centred in its parent.
    Button& button(const std::string& name, GameObject& parent, Vec2 anchor = Vec2(0.5f), Vec2 position = Vec2(0.0f),
                   Vec2 size = Vec2(100.0f)) {
        return widget(name, parent, anchor, anchor, Vec2(0.5f), position, size).addComponent<Button>();
    }
    // Queues an event aimed at an object by path, with no screen position. Nothing happens until
    // the world runs a frame, so tests call t.frames(1) before looking at the result.
    void scripted(PointerEvent::Kind kind, const std::string& path) {
        PointerEvent e;
        e.kind = kind;
        e.targetPath = path;
        t.world.input().pushPointer(e);
    }
    // Queues an event at a screen point, leaving the UI to find what lies under it. A Down and its
    // Up need the same pointer id to count as one finger.
    void device(PointerEvent::Kind kind, Vec2 screen, int pointer = 0) {
        PointerEvent e;
        e.kind = kind;
        e.screen = screen;
        e.pointerId = pointer;
        t.world.input().pushPointer(e);
    }
    std::vector<Json> uiEvents() const { return trace.of("ui"); }
    static Json ui(const char* event, const std::string& path) { return Json{{"event", event}, {"object", path}}; }
    // The trace entry for an event that reached no button, with the reason; the tests compare it
    // whole, so the wording of why counts.
    static Json ignored(const char* event, const std::string& path, const char* why) {
        return Json{{"event", event}, {"object", path}, {"ignored", why}};
    }
};

}  // namespace st::test
