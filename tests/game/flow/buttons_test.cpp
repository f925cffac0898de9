// The menu, pause and dialog buttons: each control's steps in their order (read back from the
// trace), the pause mechanism across restart and home, the sound switch, and the splash panel.
#include "FlowFixture.h"

#include "engine/ui/Button.h"
#include "game/flow/Pause.h"
#include "game/flow/SplashScrip.h"
#include "game/flow/backtomain.h"
#include "game/flow/close_dialogue.h"
#include "game/flow/feedback.h"
#include "game/flow/mainlevel.h"
#include "game/flow/moreapps.h"
#include "game/flow/playgame.h"
#include "game/flow/restartlevel.h"
#include "game/flow/resume.h"
#include "game/flow/sound.h"

#include <functional>

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

// A UI button object carrying the behaviour T; clicking it reaches T's onTap.
template <class T>
T& button(FlowWorld& fw, const std::string& name) {
    // No frame runs before the reference is returned, so a test can set links such as pausemenu
    // first, and one that clicks at once does so before the behaviour's first frame.
    GameObject& o = fw.world.createObject(name);
    o.addComponent<Button>();
    return o.addComponent<T>();
}
// Tests assert the result, so a refused click fails right there and not later as missing steps.
// The object must carry a Button, as those made by button() do, because the lookup result is used
// directly.
bool click(Component& c) { return c.gameObject().getComponent<Button>()->click(); }

// What the controls do, in order: cues, time scale, audio pause, store writes, links, scenes, and
// the full-screen adverts asked for among them.
struct OrderedSteps {
    FlowWorld& fw;
    std::vector<std::string> out;
    // Index of the first advert call not yet looked at. It starts at the number of calls already
    // made, so adverts from the setup never become steps.
    size_t adCallsSeen = 0;
    explicit OrderedSteps(FlowWorld& w) : fw(w), adCallsSeen(w.ads.calls->size()) {
        // This listener takes the place of the trace log's own, so it has to store each event in
        // fw.trace itself; otherwise the log would stay empty while the steps are being recorded.
        fw.world.trace().setListener([this](const Json& e) {
            fw.trace.events.push_back(e);
            // Advert calls sit in a separate list and are not trace events. Collecting them before
            // adding the event keeps the true order: restartlevel asks for its video after the
            // cue, so the video is picked up when "audio on" arrives and lands between the two.
            takeAdverts();
            add(e);
        });
    }
    ~OrderedSteps() {
        fw.world.trace().setListener([this](const Json& e) { fw.trace.events.push_back(e); });
    }
    // Adverts shown since the last look, in the order they were asked for.
    void takeAdverts() {
        const st::test::AdCalls& calls = *fw.ads.calls;
        // The index is a member, so each call is looked at once however often this runs. Calls
        // that match nothing, such as a banner's hide, count as seen but add no step. The call
        // list must not be cleared while this object lives, or the index would no longer fit it.
        for (; adCallsSeen < calls.size(); ++adCallsSeen) {
            const std::string& c = calls[adCallsSeen];
            if (c.starts_with("video.show")) out.push_back("advert video");
            else if (c == "rewarded.show") out.push_back("advert rewarded");
            else if (c.starts_with("interstitial") && c.ends_with(".show")) out.push_back("advert interstitial");
        }
    }
    std::vector<std::string> all() {
        // Catches an advert that no later event followed, since otherwise the calls are read only
        // when an event arrives.
        takeAdverts();
        return out;
    }
    void add(const Json& e) {
        // Events of other types add no step, so the expected lists hold only the kinds handled
        // below.
        const std::string type = e["type"];
        if (type == "cue") out.push_back("cue " + e["clip"].get<std::string>());
        // std::to_string writes six decimals and the first three characters are kept, so 1.0f
        // becomes "1.000000" and then "1.0". This suits values below 10.
        if (type == "timescale") out.push_back("timescale " + std::to_string(e["value"].get<float>()).substr(0, 3));
        if (type == "audio-pause") out.push_back(e["value"].get<bool>() ? "audio paused" : "audio on");
        if (type == "store") out.push_back("store " + e["key"].get<std::string>() + "=" + e["value"].get<std::string>());
        if (type == "link-opened") out.push_back("link " + e["url"].get<std::string>());
        if (type == "scene") out.push_back("scene " + e["name"].get<std::string>());
    }
};

// Sets the paused state directly, without the Pause button, so that no cue or panel is involved.
void pauseTheGame(FlowWorld& fw) {
    fw.world.setTimeScale(0.0f);
    setAudioPaused(fw.world, true);
}

TEST(Buttons, EachControlsStepsInOrder) {
    struct Case {
        const char* control;
        bool startPaused;
        std::function<void(FlowWorld&)> use;
        std::vector<std::string> steps;
        std::vector<std::string> adverts;
        int bannersHidden;
    };
    // The order inside each list matters. resume and restartlevel play their cue while the audio
    // is still paused, whereas mainlevel turns the audio on first. backtomain.yes has no timescale
    // or audio step because it changes neither.
    const Case cases[] = {
        {"Pause tapped", false,
         [](FlowWorld& fw) { ASSERT_TRUE(click(button<Pause>(fw, "PauseButton"))); },
         {"cue click", "timescale 0.0", "audio paused"}, {}, 0},
        {"resume tapped", true,
         [](FlowWorld& fw) { ASSERT_TRUE(click(button<resume>(fw, "Resume"))); },
         {"cue click", "timescale 1.0", "audio on"}, {}, 0},
        {"restartlevel tapped", true,
         [](FlowWorld& fw) { ASSERT_TRUE(click(button<restartlevel>(fw, "Restart"))); },
         {"cue click", "advert video", "audio on", "timescale 1.0", "scene Level3"}, {"video"}, 0},
        {"mainlevel tapped", true,
         [](FlowWorld& fw) { ASSERT_TRUE(click(button<mainlevel>(fw, "Home"))); },
         {"audio on", "timescale 1.0", "cue click", "advert video", "scene MainMenu"}, {"video"}, 0},
        {"playgame tapped", false,
         [](FlowWorld& fw) { ASSERT_TRUE(click(button<playgame>(fw, "Play"))); },
         {"cue click", "scene Level_selection"}, {}, 1},
        {"playgame.loadMainMenu", false,
         [](FlowWorld& fw) { button<playgame>(fw, "Play").loadMainMenu(); },
         {"scene MainMenu"}, {}, 0},
        {"backtomain.yes while paused", true,
         [](FlowWorld& fw) { button<backtomain>(fw, "Exit").yes(); },
         {"scene MainMenu"}, {}, 0},
        {"moreapps tapped", false,
         [](FlowWorld& fw) {
             auto& more = button<moreapps>(fw, "More");
             // Set before the click because the tap opens this link. The next case leaves it unset
             // and gets the cue alone.
             more.store = "https://example.org/games";
             ASSERT_TRUE(click(more));
         },
         {"cue click", "link https://example.org/games"}, {}, 0},
        {"moreapps without a link", false,
         [](FlowWorld& fw) { ASSERT_TRUE(click(button<moreapps>(fw, "More"))); },
         {"cue click"}, {}, 0},
        {"sound.soundoff", false,
         [](FlowWorld& fw) { button<sound>(fw, "Sound").soundoff(); },
         {"store sound=0", "audio paused", "cue click"}, {}, 0},
        {"sound.soundon while off", true,
         [](FlowWorld& fw) { button<sound>(fw, "Sound").soundon(); },
         {"store sound=1", "audio on", "cue click"}, {}, 0},
        {"SplashScrip.OpenLink", false,
         [](FlowWorld& fw) { button<SplashScrip>(fw, "Splash").OpenLink(); },
         {"link " + std::string(SplashScrip::promotedGameLink)}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Each case gets its own world, so a paused clock or recorded adverts cannot leak into the
        // next one.
        FlowWorld fw;
        // restartlevel loads the running scene again, so entering Level3 here is what makes "scene
        // Level3" its last expected step.
        fw.enter("Level3");
        if (c.startPaused) {
            pauseTheGame(fw);
            // sound.soundon's case starts with the sound switched off rather than paused.
            if (std::string(c.control).starts_with("sound")) fw.world.setTimeScale(1.0f);
        }
        fw.frames(1);
        fw.trace.clear();
        // Created only after the pause and the extra frame, so the steps hold nothing but what the
        // control itself does.
        OrderedSteps steps(fw);
        c.use(fw);
        EXPECT_EQ(steps.all(), c.steps);
        // This and the banner count read every advert call since the world was built, not just
        // those after the recorder started, so they would also show an advert caused by entering
        // Level3.
        EXPECT_EQ(fw.advertsShown(), c.adverts);
        EXPECT_EQ(fw.bannersHidden(), c.bannersHidden);
    }
}

TEST(Buttons, PauseShowsItsPanelAndResumeHidesIt) {
    FlowWorld fw;
    fw.enter("Level3");
    GameObject& panel = fw.world.createObject("PausePanel");
    panel.setActive(false);
    auto& pause = button<Pause>(fw, "PauseButton");
    pause.pausemenu = &panel;
    auto& back = button<resume>(fw, "Resume");
    back.pausemenu = &panel;
    fw.frames(1);
    ASSERT_TRUE(click(pause));
    EXPECT_TRUE(panel.activeSelf());
    const double stoppedAt = fw.world.time();
    // Runs 60 frames of a sixtieth of a second. At time scale 0 none of them moves the world's
    // clock, so the times can be compared for exact equality.
    fw.seconds(1.0);
    EXPECT_EQ(fw.world.time(), stoppedAt);
    ASSERT_TRUE(click(back));  // the pause panel answers while the clock stands still
    EXPECT_FALSE(panel.activeSelf());
    fw.seconds(1.0);
    // Another 60 frames should add about one second; the limit of 0.9 leaves room for rounding in
    // the summed steps.
    EXPECT_GT(fw.world.time(), stoppedAt + 0.9);
}

TEST(Buttons, PauseThenRestartOrHomeLeavesTheGameRunningWithSound) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"restart", "Level3"}, Case{"home", "MainMenu"}}) {
        SCOPED_TRACE(c.button);
        FlowWorld fw;
        fw.enter("Level3");
        ASSERT_TRUE(click(button<Pause>(fw, "PauseButton")));
        ASSERT_TRUE(fw.audioPaused());
        // The two calls return unrelated types, so both are cast to Component&, which is what
        // click takes; without the casts the conditional has no common type.
        auto& leave = std::string(c.button) == "restart" ? static_cast<Component&>(button<restartlevel>(fw, "Restart"))
                                                         : static_cast<Component&>(button<mainlevel>(fw, "Home"));
        fw.trace.clear();
        ASSERT_TRUE(click(leave));
        EXPECT_EQ(fw.advertsShown(), std::vector<std::string>{"video"});  // kind 2: never an interstitial
        fw.frames(2);
        EXPECT_EQ(fw.scenes.activeSceneName(), c.scene);
        // Finding the scene's marker object shows that its contents were loaded, not only that its
        // name became active.
        EXPECT_NE(fw.world.find(std::string(c.scene) + "Marker"), nullptr);
        // The main menu's play button also sets the clock to 1 on its first frame, so for "home"
        // it is the ordered steps in the case table that show mainlevel doing it itself.
        EXPECT_EQ(fw.world.timeScale(), 1.0f);
        EXPECT_FALSE(fw.audioPaused());
        const double t = fw.world.time();
        fw.frames(10);
        EXPECT_GT(fw.world.time(), t);
    }
}

TEST(Buttons, RestartReloadsWhicheverLevelIsRunning) {
    for (const char* level : {"Level1", "Level5", "Level7"}) {
        SCOPED_TRACE(level);
        FlowWorld fw;
        fw.enter(level);
        fw.trace.clear();
        ASSERT_TRUE(click(button<restartlevel>(fw, "Restart")));
        // The log was cleared after entering the level, so the single entry is the reload, and it
        // is there as soon as the click returns.
        EXPECT_EQ(fw.scenesEntered(), std::vector<std::string>{level});
    }
}

TEST(Buttons, PlayButtonStartsTheClockOnTheMenusFirstFrame) {
    FlowWorld fw;
    // Stopped before the menu loads, so the 1 read below has to come from entering it. enter()
    // runs the one frame that playgame needs.
    fw.world.setTimeScale(0.0f);
    fw.enter("MainMenu");  // its Play object carries playgame
    EXPECT_EQ(fw.world.timeScale(), 1.0f);
}

TEST(Buttons, ExitDialogShowsHidesAndLeavesTheClockAlone) {
    FlowWorld fw;
    fw.enter("Level3");
    GameObject& dialog = fw.world.createObject("ExitDialog");
    dialog.setActive(false);
    auto& exit = button<backtomain>(fw, "Exit");
    exit.exitGUI = &dialog;
    exit.back();
    EXPECT_TRUE(dialog.activeSelf());
    exit.no();
    EXPECT_FALSE(dialog.activeSelf());
    exit.back();
    pauseTheGame(fw);
    fw.trace.clear();
    exit.yes();
    fw.frames(1);
    EXPECT_EQ(fw.scenesEntered(), std::vector<std::string>{"MainMenu"});
    // Neither yes nor the menu's first frame lifts the audio pause, unlike the clock.
    EXPECT_TRUE(fw.audioPaused());
    EXPECT_EQ(fw.world.timeScale(), 1.0f);  // set by the menu's play button, not by yes
}

TEST(Buttons, DialogPanelsOpenAndClose) {
    FlowWorld fw;
    fw.enter("Level3");
    GameObject& panel = fw.world.createObject("FeedbackPanel");
    panel.setActive(false);
    auto& open = button<feedback>(fw, "FeedbackButton");
    open.Feedback = &panel;
    auto& close = button<close_dialogue>(fw, "Close");
    // Both controls link to the same panel, so the second click undoes the first.
    close.dialogbox = &panel;
    fw.frames(1);
    fw.trace.clear();
    ASSERT_TRUE(click(open));
    EXPECT_TRUE(panel.activeSelf());
    ASSERT_TRUE(click(close));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(fw.cues(), (std::vector<std::string>{"click", "click"}));
    // Links left empty: the cue still plays.
    fw.trace.clear();
    ASSERT_TRUE(click(button<feedback>(fw, "Unlinked")));
    ASSERT_TRUE(click(button<close_dialogue>(fw, "UnlinkedClose")));
    EXPECT_EQ(fw.cues(), (std::vector<std::string>{"click", "click"}));
}

TEST(Buttons, SoundSwitchAndThePauseButtons) {
    FlowWorld fw;
    fw.enter("Level3");
    GameObject& on = fw.world.createObject("MusicOn");
    GameObject& off = fw.world.createObject("MusicOff");
    off.setActive(false);
    auto& sw = button<sound>(fw, "Sound");
    sw.musicon = &on;
    sw.musicoff = &off;
    auto& pause = button<Pause>(fw, "PauseButton");
    auto& back = button<resume>(fw, "Resume");
    fw.frames(1);

    sw.soundoff();
    EXPECT_TRUE(fw.audioPaused());
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    // The default of -1 differs from both switch values, so reading 0 proves that the switch wrote
    // it; a missing key would give -1.
    EXPECT_EQ(fw.store.getInt("sound", -1), 0);
    // The switch and the pause buttons share the world's one audio-pause flag. Pause finds it
    // already set, and resume then clears it even though the switch had set it.
    ASSERT_TRUE(click(pause));
    ASSERT_TRUE(click(back));
    EXPECT_FALSE(fw.audioPaused());  // resume brings the sound back...
    EXPECT_TRUE(off.activeSelf());   // ...and the switch still shows "off"
    sw.soundon();
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    EXPECT_EQ(fw.store.getInt("sound", -1), 1);
}

TEST(Buttons, SplashPanelClosesAFifthOfASecondAfterItsLink) {
    FlowWorld fw;
    fw.enter("MainMenu");
    GameObject& splash = fw.world.createObject("Splash");
    auto& s = splash.addComponent<SplashScrip>();
    fw.frames(1);
    s.OpenLink();
    EXPECT_EQ(fw.trace.of("link-opened").size(), 1u);
    // The delay is bracketed from both sides. 0.15 s is 9 frames, and the panel is still open; 0.1
    // s more makes 15 frames, or 0.25 s in all, and it has closed.
    fw.seconds(0.15);
    EXPECT_TRUE(splash.activeSelf());
    fw.seconds(0.1);
    EXPECT_FALSE(splash.activeSelf());
    splash.setActive(true);
    // No frame runs before the check, so this button closes the panel at once, without the link's
    // delay.
    s.CrossButton();
    EXPECT_FALSE(splash.activeSelf());
}

TEST(Buttons, WorkSilentlyInASceneWithoutAnAudioManager) {
    // No scene is entered here, and that is what leaves the world without an audio manager:
    // Level3, used by the other tests, brings one along.
    FlowWorld fw;
    fw.world.destroy(*fw.world.find("AdsNetwork"));  // no advertising front either
    fw.frames(1);
    auto& pause = button<Pause>(fw, "PauseButton");
    GameObject& panel = fw.world.createObject("PausePanel");
    panel.setActive(false);
    pause.pausemenu = &panel;
    ASSERT_TRUE(click(pause));
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(fw.world.timeScale(), 0.0f);
    ASSERT_TRUE(click(button<mainlevel>(fw, "Home")));
    EXPECT_TRUE(fw.cues().empty());
    EXPECT_TRUE(fw.advertsShown().empty());
    // The missing managers cost only the cue and the advert; the pause and the scene change still
    // take place.
    EXPECT_EQ(fw.scenesEntered(), std::vector<std::string>{"MainMenu"});
}

}  // namespace
}  // namespace st::game::test
