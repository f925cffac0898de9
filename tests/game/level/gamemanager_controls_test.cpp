// The level controller's controls: the fly-mode toggle, restart from the first level, the rage
// meter, the bare win panel, and the weapon-change control hidden at start.
#include "LevelFixture.h"
#include "game/flow/FlowFixture.h"

#include "engine/render/PostProcessProfile.h"
#include "game/level/GameManager.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

// The two presses are not mirror images: the first hides the attack controls and shows the flight
// pair, while the second brings back all but MagicDetectButton1 and MagicDetectButton3, which stay
// hidden. The table holds both expected states for each control.
TEST(GameManagerFly, TwoPressesRestoreEveryControlButMagicOneAndThree) {
    LevelWorld lw;
    GameObject& giant = lw.world.createObject("Giant");  // the form's toggled parts: its animator and flag
    auto& anim = giant.addComponent<Animator>();
    anim.useController(giantController());
    auto& player = giant.addComponent<PlayerScript>();
    GameObject& level = lw.world.createObject("Level");
    auto& gm = level.addComponent<GameManager>();
    // Both clocks start well above zero, since a negative time2 would fail the level on the first
    // frame.
    gm.time = 100.0f;
    gm.time2 = 100;
    // An active "Surrender" marker keeps the enemy count above zero; with none, a win would be
    // scheduled.
    lw.world.createObject("Enemy").setTag("Surrender");
    auto& post = lw.world.createObject("Camera").addComponent<PostProcessProfile>();
    gm.post = &post;
    gm.playerScript = &player;
    gm.anim = &anim;

    struct Control {
        const char* name;
        // A pointer to member lets the same loops fill and check every link on the controller.
        ObjectLink GameManager::*field;
        bool shownInFlight;
        bool shownAfter;
    };
    const Control controls[] = {
        {"MagicDetectButton1", &GameManager::MagicDetectButton1, false, false},
        {"MagicDetectButton2", &GameManager::MagicDetectButton2, false, true},
        {"MagicDetectButton3", &GameManager::MagicDetectButton3, false, false},
        {"MagicDetectButton4", &GameManager::MagicDetectButton4, false, true},
        {"Jump", &GameManager::Jump, false, true},
        {"Punch", &GameManager::Punch, false, true},
        {"Kick", &GameManager::Kick, false, true},
        {"spinnerButton", &GameManager::spinnerButton, false, true},
        {"flyUp", &GameManager::flyUp, true, false},
        {"flyDown", &GameManager::flyDown, true, false},
    };
    for (const Control& c : controls) {
        GameObject& o = lw.world.createObject(c.name);
        // Each control starts in the opposite state to the one expected in flight, so the first
        // press has to change all ten: Jump goes from shown to hidden, flyUp from hidden to shown.
        o.setActive(!c.shownInFlight);  // attack controls on view, flight controls hidden
        gm.*c.field = &o;
    }
    lw.frames(2);

    gm.flyFunction();
    lw.frames(1);
    // The parentheses are needed because a member call binds tighter than the pointer-to-member
    // operator.
    for (const Control& c : controls) EXPECT_EQ((gm.*c.field).activeSelf(), c.shownInFlight) << c.name;
    EXPECT_TRUE(player.flying);
    EXPECT_TRUE(anim.getBool("Fly"));
    EXPECT_TRUE(post.vignette());

    gm.flyFunction();
    lw.frames(1);
    for (const Control& c : controls) EXPECT_EQ((gm.*c.field).activeSelf(), c.shownAfter) << c.name;
    EXPECT_FALSE(player.flying);
    EXPECT_FALSE(anim.getBool("Fly"));
    EXPECT_FALSE(post.vignette());

    // Shift is looked up by name in the type's field table, and write() gives its current value:
    // false after an even number of presses, true after an odd one.
    const FieldInfo* shift = typeInfoOf<GameManager>().field("Shift");
    EXPECT_EQ(shift->write(gm), false);
    gm.flyFunction();  // a third press flies again
    EXPECT_TRUE(player.flying);
    EXPECT_EQ(shift->write(gm), true);
}

// Unlike won(), which also plays the level-complete cue, stops the clock and asks for an advert,
// Win() only shows the panel.
TEST(GameManagerControls, StartHidesTheWeaponControlAndWinShowsOnlyThePanel) {
    LevelWorld lw;
    GameObject& weapon = lw.world.createObject("WeaponChange");
    GameObject& youWin = lw.world.createObject("YouWin");
    youWin.setActive(false);
    auto& rage = lw.world.createObject("Rage").addComponent<Slider>();
    rage.maxValue = 100.0f;
    lw.world.createObject("Enemy").setTag("Surrender");
    auto& gm = lw.world.createObject("Level").addComponent<GameManager>();
    gm.time = 50.0f;
    gm.WeaponChangeButton = &weapon;
    gm.youWin = &youWin;
    gm.rageSlider = &rage;
    lw.frames(1);
    EXPECT_FALSE(weapon.activeSelf());

    // Clearing the trace here leaves only what Win() itself causes to be checked.
    lw.trace.clear();
    gm.Win();
    EXPECT_TRUE(youWin.activeSelf());
    EXPECT_EQ(lw.world.timeScale(), 1.0f);
    EXPECT_TRUE(lw.cues().empty());
    EXPECT_EQ(lw.advertsShown(), 0);

    gm.rageFull();
    EXPECT_EQ(rage.value(), 100.0f);
}

TEST(GameManagerControls, RestartGameLoadsTheFirstLevelFromAnyLevel) {
    // Level1 is in the list because a restart there must load the scene again, not skip it as
    // already current.
    for (const char* level : {"Level3", "Level7", "Level1"}) {
        SCOPED_TRACE(level);
        FlowWorld fw;
        fw.enter(level);
        auto& gm = fw.world.createObject("Level").addComponent<GameManager>();
        fw.frames(1);
        // Entering the starting level must not count, so that the list holds the restart's single
        // load.
        fw.trace.clear();
        gm.RestartGame();
        EXPECT_EQ(fw.scenesEntered(), std::vector<std::string>{"Level1"});
    }
}

}  // namespace
}  // namespace st::game::test
