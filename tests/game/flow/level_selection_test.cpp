// The level-selection screen as its scene file builds it: lock overlays that follow the stored
// "savedlevel", the go button held back until a level button is tapped, the level buttons'
// choice and highlight, and the way out to the loading screen and the main menu.
#include "FlowFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LockedLevel.h"
#include "game/flow/level_manage.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

struct SelectionScreen : ::testing::Test {
    FlowWorld fw;

    level_manage& screen() {
        level_manage* m = level_manage::_instance.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Levels whose overlay is hidden, of 2 … 15.
    std::vector<int> openOverlays() {
        level_manage& m = screen();
        const ObjectLink* locks[] = {&m.level2,  &m.level3,  &m.level4,  &m.level5,  &m.level6,
                                     &m.level7,  &m.level8,  &m.level9,  &m.level10, &m.level11,
                                     &m.level12, &m.level13, &m.level14, &m.level15};
        std::vector<int> open;
        for (int i = 0; i < 14; ++i) {
            EXPECT_TRUE(*locks[i]) << "overlay of level " << i + 2 << " missing from the scene";
            if (!locks[i]->activeSelf()) open.push_back(i + 2);
        }
        return open;
    }
    // Elements of img whose object is shown.
    std::vector<int> highlights() {
        std::vector<int> shown;
        for (size_t i = 0; i < screen().img.size(); ++i)
            if (screen().img[i].gameObject()->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    Button& button(const std::string& name) {
        GameObject* o = fw.world.find("Canvas/" + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<Button>();
    }
    bool goAccepts() { return screen().SelectButton.getComponent<Button>()->accepts(); }
    // A tap on a level button; its routine finishes on the following frame.
    void tapLevel(int n) {
        ASSERT_TRUE(button("Level" + std::to_string(n) + "Button").click());
        fw.frames(2);
    }
};

std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
}

TEST_F(SelectionScreen, OverlaysFollowTheStoredLevel) {
    struct Case {
        const char* saved;  // nullptr: the key is absent
        std::vector<int> open;
    };
    const Case cases[] = {
        {nullptr, {}},         {"", {}},           {"Level1", {}},           {"Level2", {2}},
        {"Level4", range(2, 4)}, {"Level9", range(2, 9)}, {"Level10", range(2, 10)}, {"Level11", {}},
        {"Level15", {}},       {"level3", {}},     {"Level3 ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "(absent)");
        fw.store.deleteAll();
        if (c.saved) fw.store.setString("savedlevel", c.saved);
        fw.enter("Level_selection");
        fw.frames(2);
        EXPECT_EQ(screen().levelReached(), c.saved ? c.saved : "");
        EXPECT_EQ(openOverlays(), c.open);
    }
}

TEST_F(SelectionScreen, EachVisitRequestsAStandardBannerAndTakesOverTheStaticReference) {
    fw.enter("Level_selection");
    level_manage* first = level_manage::_instance.get();
    ASSERT_NE(first, nullptr);
    fw.enter("Level_selection");
    EXPECT_NE(level_manage::_instance.get(), nullptr);
    EXPECT_NE(level_manage::_instance.get(), first);
    // The front's medium rectangle, then one standard banner at the bottom per visit.
    ASSERT_EQ(fw.ads.display->banners.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(fw.ads.display->banners[i]->size, AdSize::Banner);
        EXPECT_EQ(fw.ads.display->banners[i]->position, AdPosition::Bottom);
        EXPECT_EQ(fw.ads.display->banners[i]->loads, 1);
    }
}

TEST_F(SelectionScreen, GoButtonWaitsForALevelButtonAndTheLastTapWins) {
    fw.enter("Level_selection");
    fw.frames(1);
    fw.trace.clear();
    EXPECT_FALSE(goAccepts());
    EXPECT_FALSE(button("Go").click());  // first run: nothing happens
    fw.frames(1);
    EXPECT_TRUE(fw.scenesEntered().empty());
    EXPECT_EQ(fw.store.getString("leveltoloadz", "none"), "none");

    tapLevel(3);
    EXPECT_EQ(fw.store.getString("leveltoloadz"), "Level3");
    EXPECT_TRUE(goAccepts());
    EXPECT_EQ(highlights(), std::vector<int>{2});
    tapLevel(5);
    EXPECT_EQ(fw.store.getString("leveltoloadz"), "Level5");
    EXPECT_EQ(highlights(), std::vector<int>{4});
    tapLevel(10);
    EXPECT_EQ(highlights(), std::vector<int>{9});
    EXPECT_EQ(fw.cues(), (std::vector<std::string>{"click", "click", "click"}));

    fw.trace.clear();
    ASSERT_TRUE(button("Go").click());
    EXPECT_EQ(fw.cues(), std::vector<std::string>{"click"});
    EXPECT_EQ(fw.bannersHidden(), 1);
    EXPECT_EQ(fw.scenesEntered(), std::vector<std::string>{"LoadingLevel"});
}

TEST_F(SelectionScreen, TheChoiceIsStoredOnTheFrameAfterTheTap) {
    fw.enter("Level_selection");
    ASSERT_TRUE(button("Level7Button").click());
    EXPECT_EQ(fw.cues(), std::vector<std::string>{"click"});  // the cue at once
    EXPECT_FALSE(fw.store.hasKey("leveltoloadz"));
    EXPECT_FALSE(goAccepts());
    fw.frames(1);
    EXPECT_EQ(fw.store.getString("leveltoloadz"), "Level7");
    EXPECT_TRUE(goAccepts());
}

TEST_F(SelectionScreen, ANameWithoutAHighlightIsStillStoredAndEnablesGo) {
    fw.enter("Level_selection");
    tapLevel(2);
    ASSERT_TRUE(button("BonusButton").click());  // levelname "Level12"
    fw.frames(2);
    EXPECT_EQ(fw.store.getString("leveltoloadz"), "Level12");
    EXPECT_TRUE(goAccepts());
    EXPECT_TRUE(highlights().empty());
}

TEST_F(SelectionScreen, HighlightsTheScreenDoesNotHaveAreSkipped) {
    fw.enter("Level_selection");
    screen().img.resize(3);  // a screen with highlights for levels 1 to 3 only
    tapLevel(3);
    EXPECT_EQ(highlights(), std::vector<int>{2});
    tapLevel(5);
    EXPECT_EQ(fw.store.getString("leveltoloadz"), "Level5");
    EXPECT_TRUE(highlights().empty());
    screen().img.clear();
    tapLevel(1);
    EXPECT_EQ(fw.store.getString("leveltoloadz"), "Level1");
    EXPECT_TRUE(goAccepts());
}

TEST_F(SelectionScreen, BackButtonLeavesForTheMainMenu) {
    fw.enter("Level_selection");
    fw.trace.clear();
    ASSERT_TRUE(button("Back").click());
    EXPECT_EQ(fw.cues(), std::vector<std::string>{"click"});
    EXPECT_EQ(fw.bannersHidden(), 1);
    EXPECT_EQ(fw.scenesEntered(), std::vector<std::string>{"MainMenu"});
}

// A tap on a lock shakes it for a moment, on real time (also with the game clock stopped), and
// leaves it where it stood; a second tap while it shakes does not move its resting place. Each
// tap plays the lock's sound through the audio manager.
TEST(LockedLevel, ATapShakesTheLockAndItComesBackToRest) {
    FlowWorld fw;
    fw.audioManager();
    GameObject& lock = fw.world.createObject("Lock3");
    auto& rect = lock.addComponent<RectTransform>();
    rect.anchoredPosition = Vec2(100, 50);
    auto& locked = lock.addComponent<LockedLevel>();
    locked.sound = "lock";
    fw.world.setTimeScale(0.0f);
    fw.frames(1);
    locked.shake();
    float widest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        fw.frames(1);
        widest = std::max(widest, std::abs(rect.anchoredPosition.x - 100.0f));
        EXPECT_EQ(rect.anchoredPosition.y, 50.0f);
        if (i == 5) locked.shake();
    }
    EXPECT_GT(widest, 0.4f * locked.amplitude);
    EXPECT_LE(widest, locked.amplitude);
    fw.frames(30);
    EXPECT_EQ(rect.anchoredPosition, Vec2(100, 50));
    EXPECT_EQ(fw.trace.of("locked").size(), 2u);
    EXPECT_EQ(fw.cues(), (std::vector<std::string>{"lock", "lock"}));
    locked.sound.clear();  // a lock without a sound shakes silently
    locked.shake();
    EXPECT_EQ(fw.cues().size(), 2u);
}

}  // namespace
}  // namespace st::game::test
