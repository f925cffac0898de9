// The loading screens: Loading's stepped bar and the stored level taking over at the 60 percent
// step (never earlier, however fast it loads), a stored value it cannot load sending the player
// back to the level selection after a while, the hint line fitting the stored level, and
// LoadingLevel's fixed four seconds.
#include "FlowFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Loading.h"
#include "game/flow/LoadingLevel.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

// Game time at which a scene took over, or -1.
double tookOverAt(const FlowWorld& fw, const std::string& scene) {
    for (const Json& e : fw.trace.events)
        if (e["type"] == "scene" && e["name"] == scene) return e["time"].get<double>();
    return -1.0;
}

struct LoadingScreen : ::testing::Test {
    FlowWorld fw;
    Loading* loader = nullptr;
    Image* bar = nullptr;
    double firstStep = 0.0;  // game time of the frame the screen started

    void enterWithStored(const char* leveltoloadz) {
        if (leveltoloadz) fw.store.setString("leveltoloadz", leveltoloadz);
        ASSERT_TRUE(fw.scenes.loadScene("LoadingLevel"));
        fw.frames(1);
        firstStep = fw.world.time();
        GameObject* o = fw.world.find("Loader");
        ASSERT_NE(o, nullptr);
        loader = o->getComponent<Loading>();
        bar = fw.world.find("Canvas/Bar")->getComponent<Image>();
    }
    bool stillLoadingScreen() const { return fw.scenes.activeSceneName() == "LoadingLevel"; }
    // The bar's fill amounts, one per distinct step, while the screen runs for `seconds`.
    std::vector<int> barStepsFor(double seconds) {
        std::vector<int> steps;
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames && stillLoadingScreen(); ++i) {
            const int percent = static_cast<int>(bar->fillAmount() * 100 + 0.5);
            if (steps.empty() || steps.back() != percent) steps.push_back(percent);
            fw.frames(1);
        }
        return steps;
    }
};

TEST_F(LoadingScreen, BarStepsByTenAndTheLevelTakesOverAtSixtyPercent) {
    enterWithStored("Level3");
    ASSERT_NE(loader->backgroundLoad(), nullptr);
    EXPECT_EQ(loader->backgroundLoad()->sceneName(), "Level3");
    // The level is ready long before the 60 percent step...
    for (int i = 0; i < 500 && loader->backgroundLoad()->progress() < 0.9f; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(loader->backgroundLoad()->progress(), 0.9f);
    // ...and still waits for it.
    EXPECT_EQ(barStepsFor(4.9), (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_TRUE(stillLoadingScreen());
    fw.seconds(0.2);
    EXPECT_EQ(fw.scenes.activeSceneName(), "Level3");
    EXPECT_NEAR(tookOverAt(fw, "Level3") - firstStep, 5.0, 1.5 / 60);
    EXPECT_NE(fw.world.find("Level3Marker"), nullptr);
    EXPECT_EQ(fw.store.getString("leveltoloadz"), "Level3");  // the choice stays stored
}

// The text the screen shows when it gives up, or "".
std::string problemText(const FlowWorld& fw) {
    GameObject* o = fw.world.find("Canvas/Problem");
    return o ? o->getComponent<Text>()->text : "";
}

TEST_F(LoadingScreen, ALevelThatCannotLoadSaysSoAndGoesBackToTheSelection) {
    enterWithStored("Level9");  // a level of the build whose file has errors
    EXPECT_EQ(barStepsFor(6.5), (std::vector<int>{10, 20, 30, 40, 50, 60}));
    ASSERT_TRUE(stillLoadingScreen());
    EXPECT_TRUE(loader->backgroundLoad()->failed());
    EXPECT_EQ(problemText(fw), "");
    fw.seconds(Loading::kStandStill);
    EXPECT_EQ(problemText(fw), "Level9 could not be loaded. Back to the level selection.");
    EXPECT_EQ(loader->percent(), 60.0f);  // the bar stopped where the load failed
    fw.seconds(Loading::kShowProblem + 0.1);
    EXPECT_EQ(fw.scenes.activeSceneName(), "Level_selection");
    EXPECT_TRUE(fw.world.find("Half") == nullptr);
}

TEST_F(LoadingScreen, NothingToLoadStandsStillThenGoesBackToTheSelection) {
    struct Case {
        const char* stored;
        const char* said;
    } cases[] = {
        {nullptr, "No level was chosen."},
        {"", "No level was chosen."},
        {"Level99", "There is no level \"Level99\"."},
        {"MainMenu", "There is no level \"MainMenu\"."},  // in the build, but not a level
        {"Broken", "There is no level \"Broken\"."},
        {"MainMenu.json", "There is no level \"MainMenu.json\"."},
        {"../flow/data/Level3", "There is no level \"../flow/data/Level3\"."},
        {"/tmp/Level3.json", "There is no level \"/tmp/Level3.json\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        fw.store.deleteAll();
        fw.trace.clear();
        enterWithStored(c.stored);
        EXPECT_EQ(barStepsFor(Loading::kStandStill - 0.1), std::vector<int>{0});
        EXPECT_TRUE(stillLoadingScreen());
        EXPECT_EQ(loader->backgroundLoad(), nullptr);
        EXPECT_EQ(problemText(fw), "");
        loader->ActivateScene();  // nothing to activate
        fw.seconds(0.2);
        EXPECT_EQ(problemText(fw), std::string(c.said) + " Back to the level selection.");
        EXPECT_EQ(fw.scenesEntered(), std::vector<std::string>{"LoadingLevel"});
        fw.seconds(Loading::kShowProblem);
        EXPECT_EQ(fw.scenes.activeSceneName(), "Level_selection");
    }
}

TEST_F(LoadingScreen, ActivateSceneLetsAReadyLevelTakeOverEarly) {
    enterWithStored("Level5");
    fw.seconds(1.0);
    loader->ActivateScene();
    fw.frames(2);  // allowed at the end of one frame, it takes over as the next begins
    EXPECT_EQ(fw.scenes.activeSceneName(), "Level5");
    EXPECT_LT(tookOverAt(fw, "Level5") - firstStep, 1.5);
}

TEST_F(LoadingScreen, TheHintIsTheLoadingLevelsOwnOrElseTheGeneralOne) {
    // The fixture lists hints for Level3 and Level5; Level7 is listed without one.
    const struct {
        const char* stored;
        const char* hint;
    } cases[] = {{"Level3", "three"}, {"Level5", "five"}, {"Level7", "general"}, {"Level1", "general"},
                 {"Level99", "general"}, {nullptr, "general"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        fw.store.deleteAll();
        enterWithStored(c.stored);
        EXPECT_EQ(fw.world.find("Canvas/Hint")->getComponent<Text>()->text, c.hint);
    }
}

TEST(LoadingLevel, LoadsTheFirstLevelFourSecondsAfterItsFirstFrame) {
    FlowWorld fw;
    fw.store.setString("leveltoloadz", "Level5");  // not read
    fw.enter("MainMenu");
    fw.world.createObject("Loader").addComponent<LoadingLevel>();
    fw.frames(1);
    const double started = fw.world.time();
    fw.trace.clear();
    fw.seconds(3.9);
    EXPECT_TRUE(fw.scenesEntered().empty());
    fw.seconds(0.2);
    ASSERT_EQ(fw.scenesEntered(), std::vector<std::string>{"Level1"});
    EXPECT_NEAR(tookOverAt(fw, "Level1") - started, 4.0, 1.5 / 60);
}

}  // namespace
}  // namespace st::game::test
