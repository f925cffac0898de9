// The game's scenes run in a complete engine: each one loads and runs a few seconds with no error
// and no complaint about its data; the road from the main menu to a level works by its buttons;
// a level pauses, resumes, restarts, goes home and is lost when its time runs out; the flying
// giant is brought down to land; Level2
// exchanges the player's forms.
#include "ContentWorld.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "engine/ui/Button.h"
#include "game/content/ThirdPersonCamera.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/GunShoot.h"
#include "game/level/FlyDown.h"
#include "game/level/GameManager.h"
#include "game/level/HumanScript.h"
#include "game/level/PlayerScript.h"
#include "game/monetisation/AdsNetwork.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

std::vector<std::string> gameScenes() {
    std::vector<std::string> names = {"MainMenu", "Level_selection", "LoadingLevel"};
    for (int i = 1; i <= 10; ++i) names.push_back("Level" + std::to_string(i));
    return names;
}

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, LoadsAndRunsWithoutErrorsOrComplaints) {
    ContentWorld cw;
    ASSERT_TRUE(cw.projectRead);
    ASSERT_TRUE(cw.soundsRead);
    ASSERT_TRUE(cw.load(GetParam()));
    cw.seconds(5);
    EXPECT_EQ(cw.scene(), GetParam());
    EXPECT_TRUE(cw.errors().empty()) << cw.errors().front();
    for (const std::string& c : cw.dataComplaints()) ADD_FAILURE() << c;
    if (GetParam().rfind("Level", 0) == 0 && GetParam() != "Level_selection") {
        const GameManager* gm = cw.world.findAllOfType<GameManager>().front();
        // A dozen enemies and more, some of them asleep or still to come out (a mission
        // chain's); some stand from the start, so the level does not end at once.
        const size_t enemies = cw.world.allOfType<EnemyScript>().size() + cw.world.allOfType<BruteEnemyScript>().size();
        EXPECT_GT(enemies, 10u);
        EXPECT_GT(gm->enemyCount, 3);
        EXPECT_FALSE(gm->islevelfailed);
        EXPECT_EQ(cw.world.timeScale(), 1.0f);
        ASSERT_NE(activeCamera(cw.world), nullptr);
        EXPECT_NE(activeCamera(cw.world)->gameObject().getComponent<ThirdPersonCamera>(), nullptr);
        EXPECT_TRUE(cw.world.system<AudioSystem>() != nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, ::testing::ValuesIn(gameScenes()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(TheRoadToALevel, MenuSelectionLoadingScreenLevel) {
    ContentWorld cw;
    ASSERT_TRUE(cw.load("MainMenu"));
    cw.seconds(1);
    ASSERT_NE(AdsNetwork::Instance(), nullptr);
    cw.click("Canvas/PlayButton");
    cw.frames(2);
    ASSERT_EQ(cw.scene(), "Level_selection");
    // First run: only the first level is open, and the go button waits for a choice.
    EXPECT_NE(cw.world.find("Canvas/Locks/Lock2"), nullptr);
    EXPECT_NE(cw.world.find("Canvas/Locks/Lock10"), nullptr);
    EXPECT_FALSE(cw.world.find("Canvas/GoButton")->getComponent<Button>()->accepts());
    // A tap on a lock is answered: it shakes and its sound plays, and nothing is chosen.
    cw.trace.clear();
    cw.tap("Canvas/Locks/Lock3");
    cw.frames(2);
    EXPECT_EQ(cw.trace.of("locked").size(), 1u);
    ASSERT_EQ(cw.trace.of("cue").size(), 1u);
    EXPECT_EQ(cw.trace.of("cue").front()["clip"], "Locked");
    EXPECT_EQ(cw.host.settings().getString("leveltoloadz"), "");
    cw.click("Canvas/Levels/Level1");
    cw.frames(3);
    EXPECT_EQ(cw.host.settings().getString("leveltoloadz"), "Level1");
    EXPECT_NE(cw.world.find("Canvas/Levels/Level1/Highlight"), nullptr);
    cw.click("Canvas/GoButton");
    cw.frames(2);
    ASSERT_EQ(cw.scene(), "LoadingLevel");
    cw.seconds(7);  // the level takes over at the bar's 60 percent step, 5 s in
    EXPECT_EQ(cw.scene(), "Level1");
    EXPECT_NE(AdsNetwork::Instance(), nullptr);  // the front lives on
    EXPECT_NE(cw.world.findWithTag("Player"), nullptr);
    EXPECT_TRUE(cw.errors().empty()) << cw.errors().front();
    for (const std::string& c : cw.dataComplaints()) ADD_FAILURE() << c;
}

struct LevelOne : ::testing::Test {
    ContentWorld cw;
    void SetUp() override {
        ASSERT_TRUE(cw.load("Level1"));
        cw.seconds(1);
    }
};

TEST_F(LevelOne, PauseStopsTheGameAndResumeGoesOn) {
    cw.tap("Canvas/PauseButton");
    cw.frames(2);
    EXPECT_EQ(cw.world.timeScale(), 0.0f);
    EXPECT_TRUE(cw.world.system<AudioSystem>()->paused());
    ASSERT_NE(cw.world.find("Canvas/PausePanel"), nullptr);
    cw.click("Canvas/PausePanel/Box/Resume");
    cw.frames(2);
    EXPECT_EQ(cw.world.timeScale(), 1.0f);
    EXPECT_FALSE(cw.world.system<AudioSystem>()->paused());
    EXPECT_EQ(cw.world.find("Canvas/PausePanel"), nullptr);
}

TEST_F(LevelOne, RestartAndHomeLeaveThePause) {
    cw.tap("Canvas/PauseButton");
    cw.frames(2);
    cw.click("Canvas/PausePanel/Box/Restart");
    cw.frames(2);
    EXPECT_EQ(cw.scene(), "Level1");
    EXPECT_EQ(cw.world.timeScale(), 1.0f);
    cw.seconds(1);
    cw.tap("Canvas/PauseButton");
    cw.frames(2);
    cw.click("Canvas/PausePanel/Box/Home");
    cw.frames(2);
    EXPECT_EQ(cw.scene(), "MainMenu");
    EXPECT_EQ(cw.world.timeScale(), 1.0f);
    EXPECT_FALSE(cw.world.system<AudioSystem>()->paused());
}

TEST_F(LevelOne, TheLevelIsLostWhenItsTimeRunsOut) {
    cw.world.findAllOfType<GameManager>().front()->time = 2.0f;
    cw.seconds(4);
    const auto shown = cw.shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Level/Canvas/LossPanel"), shown.end());
    EXPECT_EQ(cw.world.timeScale(), 0.0f);
    EXPECT_EQ(cw.world.find("Canvas/GiantControls"), nullptr);  // the controls went with the loss
    cw.click("Canvas/LossPanel/Box/Restart");
    cw.frames(2);
    EXPECT_EQ(cw.scene(), "Level1");
    EXPECT_EQ(cw.world.timeScale(), 1.0f);
    EXPECT_NE(cw.world.find("Canvas/GiantControls"), nullptr);
}

// Played on the keyboard: jump, fly, climb, then hold G. The descent stops where the floor
// probe finds the street, the flight ends there and the giant lands: on its feet, the landing
// played, the ground controls back and the flight controls gone.
TEST_F(LevelOne, HoldingDescendBringsTheFlyingGiantDownToLand) {
    GameObject* giant = cw.world.find("Level/Giant");
    ASSERT_NE(giant, nullptr);
    auto* player = giant->getComponent<PlayerScript>();
    auto* anim = giant->getComponent<Animator>();
    const float street = giant->transform().position().y;
    auto hold = [&](const char* key, double s) {
        cw.world.input().setKey(key, true);
        cw.seconds(s);
        cw.world.input().setKey(key, false);
        cw.frames(1);
    };
    hold("space", 0.05);  // a key clicks its button as it comes up
    cw.seconds(0.3);
    hold("f", 0.05);
    ASSERT_TRUE(player->flying);
    hold("u", 2.0);
    ASSERT_GT(giant->transform().position().y, street + 20.0f);

    cw.world.input().setKey("g", true);
    float leftFlightAt = -1.0f;
    std::vector<std::string> states;
    for (int i = 0; i < 6 * 60; ++i) {
        cw.frames(1);
        if (leftFlightAt < 0.0f && !player->flying) leftFlightAt = giant->transform().position().y - street;
        if (states.empty() || states.back() != anim->currentStateName()) states.push_back(anim->currentStateName());
    }
    cw.world.input().setKey("g", false);
    cw.frames(1);
    ASSERT_GE(leftFlightAt, 0.0f) << "still flying " << giant->transform().position().y - street << " m up";
    EXPECT_LE(leftFlightAt, 2.6f);  // within the probe's reach of the street, not in mid-air
    EXPECT_NEAR(giant->transform().position().y, street, 0.1f);
    EXPECT_TRUE(giant->getComponent<CharacterController>()->isGrounded());
    EXPECT_NE(std::find(states.begin(), states.end(), "Land"), states.end());
    EXPECT_FALSE(anim->getBool("Fly"));
    EXPECT_FALSE(anim->getBool("Jump"));
    for (const char* shown : {"Punch", "Kick", "Jump"})
        EXPECT_NE(cw.world.find(std::string("Canvas/GiantControls/") + shown), nullptr) << shown;
    for (const char* hidden : {"FlyUp", "FlyDown", "FlyButton"})
        EXPECT_EQ(cw.world.find(std::string("Canvas/GiantControls/") + hidden), nullptr) << hidden;
    // The next flight starts with nothing held.
    GameObject* down = cw.world.findAllOfType<GameManager>().front()->flyDown.get();
    ASSERT_NE(down, nullptr);
    EXPECT_FALSE(down->getComponent<FlyDown>()->buttonpressed);
}

TEST_F(LevelOne, AWokenGunmanComesInAndBothItsShotsHitTheGiant) {
    GameObject* giant = cw.world.find("Level/Giant");
    GameObject* gunman = cw.world.find("Enemies/RayGunman1");
    ASSERT_TRUE(giant && gunman);
    const PlayerScript* player = giant->getComponent<PlayerScript>();
    giant->transform().setPosition(gunman->transform().position() + Vec3(0, 0, -25));
    const int health = player->currentHealth;
    cw.seconds(8);
    const GunShoot* gun = gunman->getComponent<GunShoot>();
    ASSERT_NE(gun->lastHit().collider, nullptr);
    EXPECT_EQ(gun->lastHit().gameObject(), giant);  // the ray found the giant's body
    EXPECT_LT(glm::length(gunman->transform().position() - giant->transform().position()), 15.0f);
    // Rays take 1 and bullets 5: both kinds have landed.
    const int lost = health - player->currentHealth;
    EXPECT_GT(lost, 5);
    EXPECT_NE(lost % 5, 0);
}

TEST(LevelTwo, TheSwitchControlExchangesTheFormsWhereTheyStand) {
    ContentWorld cw;
    ASSERT_TRUE(cw.load("Level2"));
    cw.seconds(1);
    GameObject* giant = cw.world.find("Level/Giant");
    ASSERT_NE(giant, nullptr);
    const Vec3 spot = giant->transform().position();
    cw.click("Canvas/GiantControls/SwitchForm");
    cw.frames(2);
    GameObject* human = cw.world.findWithTag("Player");
    ASSERT_NE(human, nullptr);
    EXPECT_NE(human->getComponent<HumanScript>(), nullptr);
    EXPECT_FALSE(giant->activeSelf());
    EXPECT_LT(glm::length(human->transform().position() - spot), 0.5f);
    EXPECT_NE(cw.world.find("HumanCanvas/HumanControls"), nullptr);
    EXPECT_EQ(cw.world.find("Canvas/GiantControls"), nullptr);
    cw.seconds(1);
    // The camera swings over to the human form.
    EXPECT_EQ(activeCamera(cw.world)->gameObject().getComponent<ThirdPersonCamera>()->target.get(), human);
    // The human walks with the stick and turns with it.
    cw.world.input().setAxis("Vertical", 1.0f);
    cw.world.input().setAxis("Horizontal", 0.5f);
    const float yaw = human->transform().eulerAngles().y;
    cw.seconds(1);
    cw.world.input().setAxis("Vertical", 0.0f);
    cw.world.input().setAxis("Horizontal", 0.0f);
    EXPECT_GT(glm::length(human->transform().position() - spot), 1.5f);
    EXPECT_NE(human->transform().eulerAngles().y, yaw);
    cw.seconds(0.5);
    // Its jump control lifts it off the street; it lands and the jump ends.
    const float floor = human->transform().position().y;
    cw.click("HumanCanvas/HumanControls/Jump");
    float top = floor;
    for (int i = 0; i < 40; ++i) {
        cw.frames(1);
        top = std::max(top, human->transform().position().y);
    }
    EXPECT_GT(top, floor + 0.8f);
    cw.seconds(2);
    EXPECT_NEAR(human->transform().position().y, floor, 0.1f);
    EXPECT_FALSE(human->getComponent<Animator>()->getBool("Jump"));
    cw.click("HumanCanvas/HumanControls/SwitchForm");
    cw.frames(2);
    EXPECT_TRUE(giant->activeInHierarchy());
    EXPECT_FALSE(human->activeSelf());
    EXPECT_EQ(cw.world.findWithTag("Player"), giant);
    EXPECT_TRUE(cw.errors().empty()) << cw.errors().front();
    for (const std::string& c : cw.dataComplaints()) ADD_FAILURE() << c;
}

}  // namespace
}  // namespace st::game::test
