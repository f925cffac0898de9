// Button bindings: the right handler with the right argument, missing parts as one log line,
// interactable, press and release, time scale 0, and bindings in scene data.
#include "UiFixture.h"
#include "engine/ui/Slider.h"

namespace st::test {
namespace {

struct Bindings : UiWorld {
    GameObject* game = nullptr;
    // Panel joins before Sound, and a binding that names no component calls them in that order.
    Bindings() {
        game = &t.world.createObject("Game");
        with<Panel>(*game);
        with<Sound>(*game);
    }
    // Without an argument the binding holds std::monostate, and without a component it addresses
    // every component on Game that has the handler.
    UiBinding bind(const std::string& handler, Arg arg = {}, const std::string& component = "") {
        return UiBinding{ObjectLink(game), component, handler, std::move(arg)};
    }
};

TEST_F(Bindings, AClickCallsTheBoundHandlerWithItsArgument) {
    GameObject& target = t.world.createObject("Target");
    // The calls are the whole journal expected after one click, so an extra call fails as well as
    // a missing one. 2.9 reaches an int handler as 2: it is cut off, not rounded.
    struct Case {
        UiBinding binding;
        Journal calls;
    } cases[] = {
        {bind("setLevel", 3), {"Panel.setLevel 3"}},
        {bind("setLevel", 2.9f), {"Panel.setLevel 2"}},  // numbers convert to the handler's type
        {bind("setSpeed", 1.5f), {"Panel.setSpeed 1.500000"}},
        {bind("setSpeed", 4), {"Panel.setSpeed 4.000000"}},
        {bind("setFlag", true), {"Panel.setFlag true"}},
        {bind("setName", std::string("Level_2")), {"Panel.setName Level_2"}},
        {bind("show", ObjectLink(target)), {"Panel.show Target"}},
        {bind("show"), {"Panel.show nothing"}},
        {bind("won"), {"Panel.won", "Sound.won"}},  // no type: every component with the handler
        {bind("won", {}, "Sound"), {"Sound.won"}},
    };
    Button& b = button("Go", *canvas);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding.handler + " " + c.binding.component);
        // Assigning replaces the previous case's binding, so one button serves all the cases.
        b.onClick = {c.binding};
        t.journal.clear();
        scripted(PointerEvent::Kind::Click, "Canvas/Go");
        t.frames(1);
        EXPECT_EQ(t.journal, c.calls);
    }
    EXPECT_EQ(trace.of("log").size(), 0u);
    // The trace is not cleared between cases, so it holds one event per click, even for the click
    // that called both Panel and Sound.
    EXPECT_EQ(uiEvents().size(), std::size(cases));
    EXPECT_EQ(uiEvents().back(), ui("click", "Canvas/Go"));
}

TEST_F(Bindings, AMissingTargetComponentOrHandlerIsOneLogLineAndTheRestStillRun) {
    Button& b = button("Go", *canvas);
    GameObject& gone = t.world.createObject("Gone");
    // Four bindings that each fail in a different way stand before the one that works, so stopping
    // at a failure would leave the journal empty.
    b.onClick = {UiBinding{ObjectLink(gone), "", "won", {}}, bind("nothing"), bind("won", {}, "Radio"),
                 bind("setLevel", {}, "Sound"), bind("setLevel", 7, "Panel")};
    // Destroyed after being bound and with no frame run since, so the link has to notice by itself
    // that its target is gone.
    t.world.destroy(gone);
    // The click counts as answered although four of its bindings could not be called.
    EXPECT_TRUE(b.click());
    EXPECT_EQ(t.journal, (Journal{"Panel.setLevel 7"}));
    const auto lines = trace.of("log");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["text"], "Canvas/Go: the target of won is missing");
    EXPECT_EQ(lines[1]["text"], "Canvas/Go: nothing on Game has a handler nothing");
    EXPECT_EQ(lines[2]["text"], "Canvas/Go: Game has no Radio for won");
    EXPECT_EQ(lines[3]["text"], "Canvas/Go: Sound on Game has no handler setLevel");
    // Missing parts are reported as plain log lines and must not raise the error count.
    EXPECT_EQ(t.world.log().errorCount(), 0u);
}

TEST_F(Bindings, OnlyInteractableButtonsOnActiveObjectsAnswer) {
    Button& b = button("Star", *canvas);
    b.onClick = {bind("won", {}, "Panel")};
    b.onPress = {bind("setLevel", 1, "Panel")};
    b.interactable = false;  // RateStars locks the stars
    scripted(PointerEvent::Kind::Click, "Canvas/Star");
    scripted(PointerEvent::Kind::Press, "Canvas/Star");
    t.frames(1);
    // Each block undoes the previous obstacle first, so that just one reason can apply to its
    // click on Star.
    b.interactable = true;
    b.gameObject().setActive(false);
    scripted(PointerEvent::Kind::Click, "Canvas/Star");
    t.frames(1);
    b.gameObject().setActive(true);
    b.setEnabled(false);
    scripted(PointerEvent::Kind::Click, "Canvas/Star");
    scripted(PointerEvent::Kind::Click, "Canvas/Nowhere");
    scripted(PointerEvent::Kind::Click, "Game");  // an object without a button
    t.frames(1);
    EXPECT_TRUE(t.journal.empty());
    // Ignored events are traced in the order they were queued, each with its own reason, and no
    // handler runs.
    EXPECT_EQ(uiEvents(), (std::vector<Json>{ignored("click", "Canvas/Star", "not interactable"),
                                            ignored("press", "Canvas/Star", "not interactable"),
                                            ignored("click", "Canvas/Star", "inactive"),
                                            ignored("click", "Canvas/Star", "disabled"),
                                            ignored("click", "Canvas/Nowhere", "not found"),
                                            ignored("click", "Game", "no button")}));
}

TEST_F(Bindings, PressAndReleaseReachTheirBindingsAndEverythingWorksAtTimeScaleZero) {
    Button& b = button("Punch", *canvas);
    b.onPress = {bind("setFlag", true, "Panel")};
    b.onRelease = {bind("setFlag", false, "Panel")};
    b.onClick = {bind("won", {}, "Panel")};
    t.world.setTimeScale(0.0f);  // the pause panel's buttons answer while the game stands still
    // A bare name is enough to find the button; the trace still gives its full path, Canvas/Punch.
    scripted(PointerEvent::Kind::Press, "Punch");
    t.frames(1);
    EXPECT_TRUE(b.pressed());
    scripted(PointerEvent::Kind::Release, "Punch");
    scripted(PointerEvent::Kind::Tap, "Punch");  // a tap on a button is its click, and its object's onTap
    t.frames(1);
    EXPECT_FALSE(b.pressed());
    // The release alone does not click: the single won comes from the tap. Panel sits on Game and
    // not on the button, so its onTap adds no line.
    EXPECT_EQ(t.journal, (Journal{"Panel.setFlag true", "Panel.setFlag false", "Panel.won"}));
    EXPECT_EQ(uiEvents(), (std::vector<Json>{ui("press", "Canvas/Punch"), ui("release", "Canvas/Punch"),
                                            ui("click", "Canvas/Punch")}));
    // Game time has not moved, though two frames ran and delivered the events.
    EXPECT_EQ(t.world.time(), 0.0);
}

// A finger holds a button (on the screen, or by path as the window's keys do) and the button is
// hidden or switched off under it: the release arrives as the button goes, once, and the finger
// lifted afterwards changes nothing. A button held when its scene goes does not call out.
TEST_F(Bindings, AHeldButtonThatGoesAwayDeliversItsReleaseAsItGoes) {
    // The way a button goes is a plain function pointer, which the lambdas convert to because they
    // capture nothing.
    struct Case {
        const char* name;
        bool byPath;
        void (*away)(Button&);
    } cases[] = {
        {"finger, hidden", false, [](Button& b) { b.gameObject().setActive(false); }},
        {"finger, disabled", false, [](Button& b) { b.setEnabled(false); }},
        {"finger, parent hidden", false, [](Button& b) { b.transform().parent()->gameObject().setActive(false); }},
        {"path, hidden", true, [](Button& b) { b.gameObject().setActive(false); }},
        {"path, disabled", true, [](Button& b) { b.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The group and the button are both centred, which puts FlyUp under the screen point (640,
        // 360) that the finger cases press.
        GameObject& group = widget("Controls", *canvas, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(1280, 720));
        Button& up = button("FlyUp", group);
        up.onPress = {bind("setFlag", true, "Panel")};
        up.onRelease = {bind("setFlag", false, "Panel")};
        up.onClick = {bind("won", {}, "Panel")};
        if (c.byPath) scripted(PointerEvent::Kind::Press, "Canvas/Controls/FlyUp");
        else device(PointerEvent::Kind::Down, Vec2(640, 360));
        t.frames(1);
        ASSERT_TRUE(up.pressed());
        c.away(up);
        // No frame runs between hiding the button and these checks, so the release has to be
        // delivered inside the call that takes the button away.
        EXPECT_FALSE(up.pressed());
        EXPECT_EQ(t.journal, (Journal{"Panel.setFlag true", "Panel.setFlag false"}));
        // The finger lifts or the key is released after the button has gone; a second setFlag
        // false or a click here would be wrong.
        if (c.byPath) scripted(PointerEvent::Kind::Release, "Canvas/Controls/FlyUp");
        else device(PointerEvent::Kind::Up, Vec2(640, 360));
        t.frames(1);
        EXPECT_EQ(t.journal, (Journal{"Panel.setFlag true", "Panel.setFlag false"}));
        // Entry 0 is the press, so entry 1 is the release, traced with the full path although the
        // button is already hidden or disabled.
        EXPECT_EQ(trace.of("ui").at(1), ui("release", "Canvas/Controls/FlyUp"));
        // The next round builds the same names again, so this group has to be gone before a path
        // is looked up. The trace is cleared too, because the check above counts its entries from
        // the start of a round.
        t.world.destroy(group);
        t.frames(1);
        t.journal.clear();
        trace.clear();
    }

    // Held while the scene is left: nothing is called on the way out.
    Button& held = button("Held", *canvas);
    // Only the release is bound, so any line in the journal would come from it.
    held.onRelease = {bind("setFlag", false, "Panel")};
    scripted(PointerEvent::Kind::Press, "Canvas/Held");
    t.frames(1);
    ASSERT_TRUE(held.pressed());
    // The swap takes place in the next frame. After that the test reads only the journal, which
    // lives in the world fixture, and no longer touches held.
    t.world.requestSceneSwap([] {});
    t.frames(1);
    EXPECT_TRUE(t.journal.empty());
}

TEST_F(Bindings, SliderChangesPassTheNewValue) {
    auto& s = widget("Volume", *canvas, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(200, 20))
                  .addComponent<Slider>();
    // The maximum is set first because setValue clamps to it: 40 becomes 10 below.
    s.maxValue = 10.0f;
    // The binding without an argument receives the slider's new value; the one with its own
    // argument keeps getting 5.
    s.onValueChanged = {bind("setSpeed", {}, "Panel"), bind("setLevel", 5, "Panel")};
    s.setValue(2.5f);
    s.setValue(2.5f);  // unchanged: no call
    s.setValue(40.0f);
    s.setValueWithoutNotify(1.0f);
    // The silent set did change the value, while the journal ends with the calls made for 10.
    EXPECT_EQ(s.value(), 1.0f);
    EXPECT_EQ(t.journal, (Journal{"Panel.setSpeed 2.500000", "Panel.setLevel 5", "Panel.setSpeed 10.000000",
                                  "Panel.setLevel 5"}));
}

// Resolves paths against the world, as the scene loader does.
struct PathReader : FieldReader {
    World& world;
    // Warnings land here as well, so an empty list means the data was read without either.
    std::vector<std::string> errors;
    explicit PathReader(World& w) : world(w) {}
    // Only a string is looked up; any other reference resolves to null.
    GameObject* resolveObject(const Json& ref) override { return ref.is_string() ? world.find(ref.get<std::string>()) : nullptr; }
    void error(const std::string& m) override { errors.push_back(m); }
    void warning(const std::string& m) override { errors.push_back(m); }
    void pushPath(const std::string&) override {}
    void popPath() override {}
};

TEST_F(Bindings, SceneDataBindingsReadWriteAndFollowTemplateCopies) {
    // The target has to exist before the read, since the reader resolves names against the world
    // at that moment.
    t.world.createObject("Target");
    PathReader r(t.world);
    // The JSON type picks the argument's type: 4 becomes an int, 0.5 a float, and an object with
    // the key "object" a link.
    const Json data = Json::parse(R"([
        {"target": "Game", "component": "Panel", "handler": "setLevel", "arg": 4},
        {"target": "Game", "handler": "setSpeed", "arg": 0.5},
        {"target": "Game", "handler": "setFlag", "arg": false},
        {"target": "Game", "handler": "setName", "arg": "MainMenu"},
        {"target": "Game", "handler": "show", "arg": {"object": "Target"}},
        {"target": "Game", "handler": "won"}
    ])");
    Button b;
    typeInfoOf<Button>().field("onClick")->read(b, data, r);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(b.onClick.size(), 6u);
    EXPECT_EQ(std::get<int>(b.onClick[0].arg), 4);
    EXPECT_EQ(std::get<float>(b.onClick[1].arg), 0.5f);
    EXPECT_EQ(std::get<bool>(b.onClick[2].arg), false);
    EXPECT_EQ(std::get<std::string>(b.onClick[3].arg), "MainMenu");
    EXPECT_EQ(std::get<ObjectLink>(b.onClick[4].arg).name(), "Target");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(b.onClick[5].arg));
    // Writing has to give back the same JSON, with keys that were left out still left out. 0.5 is
    // exact as a float, so it compares equal.
    EXPECT_EQ(typeInfoOf<Button>().field("onClick")->write(b), data);

    // A missing handler, an array as argument and a number as component name. The last two entries
    // also lack a target, and still there must be exactly one error each.
    for (const char* bad : {R"([{"target": "Game"}])", R"([{"handler": "won", "arg": [1]}])",
                            R"([{"handler": "won", "component": 3}])"}) {
        r.errors.clear();
        typeInfoOf<Button>().field("onClick")->read(b, Json::parse(bad), r);
        EXPECT_EQ(r.errors.size(), 1u) << bad;
    }

    // A template's button bound to an object inside the template calls the copy's.
    auto tpl = GameObject::create("Dialog");
    GameObject& close = tpl->createChild("Close");
    auto panel = std::make_shared<Panel>();
    panel->journal = &t.journal;
    tpl->addComponentShared(panel);
    auto& tb = close.addComponent<Button>();
    // Both the target and the argument point inside the template, so a copy has to redirect the
    // two of them.
    tb.onClick = {UiBinding{ObjectLink(*tpl), "Panel", "show", ObjectLink(close)}};
    GameObject* copy = t.world.spawn(*tpl, Vec3(0.0f), kIdentity, canvas);
    ASSERT_NE(copy, nullptr);
    Button* copied = copy->transform().find("Close")->gameObject().getComponent<Button>();
    // The journal is not among the things Panel describes, so the copy's pointer is set here by
    // hand.
    copy->getComponent<Panel>()->journal = &t.journal;
    EXPECT_EQ(copied->onClick[0].target.get(), copy);
    t.journal.clear();
    copied->click();
    // The path starts at Canvas, where only the copy was placed, which shows that the argument was
    // redirected along with the target.
    EXPECT_EQ(t.journal, (Journal{"Panel.show Canvas/Dialog/Close"}));
}

}  // namespace
}  // namespace st::test
