// The level controller's run: the countdown on the label, the loss when time runs out, the win
// two seconds after the last "Surrender" marker goes, one advert per run, and no win once a
// player form has died.
#include "LevelFixture.h"

#include "game/level/GameManager.h"

#include <functional>

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

// A level scene with its controller, panels, controls and enemy markers.
struct LevelRun {
    LevelWorld lw;
    GameManager* gm = nullptr;
    Text* label = nullptr;
    GameObject *youWin = nullptr, *youLose = nullptr, *controls = nullptr, *controls2 = nullptr;
    std::vector<GameObject*> markers;

    LevelRun(float time, int time2, int activeMarkers) {
        lw.world.find("AudioManager")->getComponent<AudioManager>()->LevelCompleteSound = "complete";
        auto panel = [&](const char* name, bool active) {
            GameObject& o = lw.world.createObject(name);
            o.setActive(active);
            return &o;
        };
        youWin = panel("YouWin", false);
        youLose = panel("YouLose", false);
        controls = panel("Controls", true);
        controls2 = panel("Controls2", true);
        label = &lw.world.createObject("TimerLabel").addComponent<Text>();
        for (int i = 0; i < activeMarkers; ++i) marker("Surrender" + std::to_string(i), true);
        gm = &lw.world.createObject("GameManager").addComponent<GameManager>();
        gm->time = time;
        gm->time2 = time2;
        gm->timerLabel = label;
        gm->youWin = youWin;
        gm->youLose = youLose;
        gm->Controls = controls;
        gm->controls2 = controls2;
    }
    GameObject& marker(const std::string& name, bool active) {
        GameObject& m = lw.world.createObject(name);
        m.setTag("Surrender");
        m.setActive(active);
        markers.push_back(&m);
        return m;
    }
    // Runs until the game clock reaches `t` (or stops).
    void until(double t) {
        for (int i = 0; i < 100000 && lw.world.time() < t - 1e-9; ++i) {
            const double before = lw.world.time();
            lw.frames(1);
            if (lw.world.time() == before) return;  // clock stopped
        }
    }
    int completeCues() const {
        int n = 0;
        for (const std::string& c : lw.cues()) n += c == "complete";
        return n;
    }
    // Interstitials shown: what an advert of kind 1 gives with everything loaded.
    int kindOneAdverts() const {
        int n = 0;
        for (const std::string& c : *lw.ads.calls) n += c.starts_with("interstitial") && c.ends_with(".show");
        return n;
    }
};

TEST(GameManagerCountdown, LabelShowsThePreviousRefreshAndTimeRunsOutAtMinusOne) {
    LevelRun run(3.5f, 0, 1);
    std::vector<std::string> labels;
    float timeBefore = 0.0f;
    for (int i = 0; i < 600 && !run.gm->islevelfailed; ++i) {
        timeBefore = run.gm->time;
        run.lw.frames(1);
        if (labels.empty() || labels.back() != run.label->text) labels.push_back(run.label->text);
    }
    ASSERT_TRUE(run.gm->islevelfailed);
    EXPECT_EQ(labels, (std::vector<std::string>{"0:00", "0:03", "0:02", "0:01", "0:00"}));
    EXPECT_GT(timeBefore, -1.0f);
    EXPECT_LE(run.gm->time, -1.0f);
    EXPECT_EQ(run.gm->time2, -1);
    EXPECT_NEAR(run.lw.world.time(), 4.5, 1.5 / 60);

    EXPECT_TRUE(run.youLose->activeSelf());
    EXPECT_FALSE(run.youWin->activeSelf());
    EXPECT_FALSE(run.controls->activeSelf());
    EXPECT_FALSE(run.controls2->activeSelf());
    EXPECT_TRUE(audioPaused(run.lw.world));
    EXPECT_EQ(run.lw.world.timeScale(), 0.0f);
    EXPECT_EQ(run.kindOneAdverts(), 1);
    EXPECT_TRUE(run.lw.cues().empty());  // no sound for a loss by time-out

    const float frozen = run.gm->time;
    run.lw.world.setTimeScale(1.0f);  // even with the clock running again the countdown stays frozen
    run.lw.seconds(2.0);
    EXPECT_EQ(run.gm->time, frozen);
    EXPECT_EQ(run.label->text, "0:00");
    EXPECT_EQ(run.kindOneAdverts(), 1);
}

TEST(GameManagerCountdown, TheLabelTurnsRedInTheLastTenSeconds) {
    LevelRun run(12.5f, 12, 1);
    run.label->color = Color{0.9f, 0.95f, 1.0f, 1};
    std::vector<std::pair<std::string, bool>> seen;  // label, red
    for (int i = 0; i < 900 && !run.gm->islevelfailed; ++i) {
        run.lw.frames(1);
        const bool red = run.label->color.r > 0.9f && run.label->color.g < 0.4f;
        if (seen.empty() || seen.back().first != run.label->text) seen.emplace_back(run.label->text, red);
        else EXPECT_EQ(seen.back().second, red) << run.label->text;  // one colour per label
    }
    ASSERT_GE(seen.size(), 12u);
    for (const auto& [label, red] : seen) {
        const int left = std::stoi(label.substr(label.find(':') + 1));
        EXPECT_EQ(red, left <= 10) << label;
    }
    // Above ten seconds it keeps the colour the scene gave it.
    LevelRun calm(30.0f, 30, 1);
    calm.label->color = Color{0.9f, 0.95f, 1.0f, 1};
    calm.lw.frames(5);
    EXPECT_EQ(calm.label->color, (Color{0.9f, 0.95f, 1.0f, 1}));
}

TEST(GameManagerCountdown, LabelFormatsMinutesAndTwoDigitSeconds) {
    struct Case {
        float time;
        int time2;
        const char* first;   // label of the first frame: the scene's time2
        const char* second;  // label of the second frame: time truncated
    };
    for (const Case& c : {Case{125.5f, 0, "0:00", "2:05"}, Case{600.5f, 600, "10:00", "10:00"},
                          Case{59.9f, 61, "1:01", "0:59"}, Case{3600.2f, 0, "0:00", "60:00"}}) {
        SCOPED_TRACE(c.time);
        LevelRun run(c.time, c.time2, 1);
        run.lw.frames(1);
        EXPECT_EQ(run.label->text, c.first);
        run.lw.frames(1);
        EXPECT_EQ(run.label->text, c.second);
    }
}

TEST(GameManagerCountdown, ANegativeSceneValueEndsTheRunOnTheFirstFrame) {
    LevelRun run(100.0f, -1, 1);
    run.label->text = "scene";
    run.lw.frames(1);
    EXPECT_TRUE(run.gm->islevelfailed);
    EXPECT_TRUE(run.youLose->activeSelf());
    EXPECT_EQ(run.label->text, "scene");
    EXPECT_EQ(run.lw.world.timeScale(), 0.0f);
}

TEST(GameManagerWin, TwoSecondsAfterTheLastActiveMarkerGoes) {
    struct Case {
        const char* what;
        int activeMarkers;
        double lastMarkerGoesAt;  // < 0: none to remove
    };
    for (const Case& c : {Case{"last enemy falls at 1 s", 2, 1.0},
                          Case{"no active marker at all: won 2 s after the first frame", 0, -1.0}}) {
        SCOPED_TRACE(c.what);
        LevelRun run(100.0f, 100, c.activeMarkers);
        run.marker("Waiting", false);  // an enemy waiting inactive for its mission point
        double gone = run.lw.world.time() + 1.0 / 60;  // the first frame
        if (c.lastMarkerGoesAt > 0) {
            run.until(0.5);
            run.markers[0]->setActive(false);
            run.until(c.lastMarkerGoesAt);
            EXPECT_EQ(run.gm->enemyCount, 1);
            run.markers[1]->setActive(false);
            gone = run.lw.world.time() + 1.0 / 60;  // counted zero on the next frame
        }
        run.until(gone + 1.95);
        EXPECT_FALSE(run.youWin->activeSelf());
        EXPECT_EQ(run.completeCues(), 0);
        run.until(gone + 2.1);
        EXPECT_EQ(run.gm->enemyCount, 0);
        EXPECT_TRUE(run.youWin->activeSelf());
        EXPECT_EQ(run.completeCues(), 1);
        EXPECT_EQ(run.lw.world.timeScale(), 0.0f);
        EXPECT_EQ(run.kindOneAdverts(), 1);
        EXPECT_EQ(run.lw.advertsShown(), 1);
        // The win neither pauses the sound nor hides the controls nor fails the level.
        EXPECT_FALSE(audioPaused(run.lw.world));
        EXPECT_TRUE(run.controls->activeSelf());
        EXPECT_FALSE(run.gm->islevelfailed);
        EXPECT_FALSE(run.youLose->activeSelf());
        // The other pending calls wait while the clock stands still.
        run.lw.seconds(3.0);
        EXPECT_EQ(run.completeCues(), 1);
        EXPECT_TRUE(run.gm->isInvoking("won"));
    }
}

TEST(GameManagerWin, TheLossComesFirstWhenTheLastMarkerGoesUnderTwoSecondsBeforeTimeOut) {
    LevelRun run(1.5f, 0, 1);  // time runs out at 2.5 s
    run.until(1.0);
    run.markers[0]->setActive(false);  // won would fall due at about 3.0 s
    run.lw.seconds(6.0);
    EXPECT_TRUE(run.gm->islevelfailed);
    EXPECT_TRUE(run.youLose->activeSelf());
    EXPECT_FALSE(run.youWin->activeSelf());
    EXPECT_EQ(run.completeCues(), 0);
    EXPECT_EQ(run.lw.world.timeScale(), 0.0f);
    EXPECT_TRUE(run.gm->isInvoking("won"));
    EXPECT_EQ(run.kindOneAdverts(), 1);
}

TEST(GameManagerWin, OneAdvertPerRunWhicheverEndComesFirst) {
    {
        SCOPED_TRACE("won, won again, then time runs out");
        LevelRun run(2.0f, 0, 1);
        run.lw.frames(1);
        run.gm->won();
        run.gm->won();  // no guard of its own: cue and panel again
        EXPECT_EQ(run.completeCues(), 2);
        EXPECT_EQ(run.kindOneAdverts(), 1);
        run.lw.world.setTimeScale(1.0f);
        run.lw.seconds(4.0);
        ASSERT_TRUE(run.gm->islevelfailed);
        EXPECT_EQ(run.kindOneAdverts(), 1);
    }
    {
        SCOPED_TRACE("time runs out, then won");
        LevelRun run(0.5f, 0, 1);
        run.lw.seconds(2.0);
        ASSERT_TRUE(run.gm->islevelfailed);
        EXPECT_EQ(run.kindOneAdverts(), 1);
        run.gm->won();
        EXPECT_TRUE(run.youWin->activeSelf());
        EXPECT_EQ(run.completeCues(), 1);
        EXPECT_EQ(run.kindOneAdverts(), 1);
    }
}

TEST(GameManagerWin, NoWinOnceAPlayerFormHasDied) {
    enum class Form { Giant, Human };
    enum class Found { ByPlayerScriptLink, ByBruteLink, ByHumanBruteLink, ByTagOnly };
    struct Case {
        const char* what;
        Form form;
        Found found;
        bool dies;
    };
    const Case cases[] = {
        {"giant alive: the level is won", Form::Giant, Found::ByPlayerScriptLink, false},
        {"giant dead, linked by playerScript", Form::Giant, Found::ByPlayerScriptLink, true},
        {"giant dead, linked as Brute", Form::Giant, Found::ByBruteLink, true},
        {"giant dead, found by its tag", Form::Giant, Found::ByTagOnly, true},
        {"human alive: the level is won", Form::Human, Found::ByHumanBruteLink, false},
        {"human dead, linked as humanBrute", Form::Human, Found::ByHumanBruteLink, true},
        {"human dead, found by its tag", Form::Human, Found::ByTagOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun run(100.0f, 100, 1);
        // The form alone (its death needs no body): tagged "Player" only where it is found by tag.
        GameObject& form = run.lw.world.createObject(c.form == Form::Giant ? "Giant" : "Human");
        if (c.found == Found::ByTagOnly) form.setTag("Player");
        if (c.found == Found::ByBruteLink) run.gm->Brute = &form;
        if (c.found == Found::ByHumanBruteLink) run.gm->humanBrute = &form;
        std::function<void()> kill;
        if (c.form == Form::Giant) {
            auto& giant = form.addComponent<PlayerScript>();
            if (c.found == Found::ByPlayerScriptLink) run.gm->playerScript = &giant;
            kill = [&giant] { giant.takeDamage(1000, Vec3(0.0f)); };  // gunfire: no advert of its own
        } else {
            auto& human = form.addComponent<HumanScript>();
            kill = [&human] {
                auto fist = GameObject::create("Fist");  // an enemy's blow, outside the world
                fist->setTag("EPunch");
                human.currentHealth = 1;
                human.onTriggerEnter(fist->addComponent<BoxCollider>());
            };
        }
        run.lw.seconds(0.5);
        run.markers[0]->setActive(false);  // the last enemy falls: won falls due 2 s later
        run.lw.seconds(1.0);
        if (c.dies) kill();
        run.lw.seconds(3.0);
        EXPECT_EQ(run.gm->playerFormDead(), c.dies);
        EXPECT_EQ(run.youWin->activeSelf(), !c.dies);
        EXPECT_EQ(run.completeCues(), c.dies ? 0 : 1);
        EXPECT_EQ(run.lw.world.timeScale(), c.dies ? 1.0f : 0.0f);
        EXPECT_EQ(run.lw.advertsShown(), c.dies ? 0 : 1);
    }
}

// The giant dies of a blow (its own advert), then the countdown runs out (the controller's): one
// advert from each, since each keeps its own guard.
TEST(GameManagerWin, DeathThenTimeOutShowsOneAdvertFromEach) {
    LevelRun run(3.0f, 0, 1);
    GameObject& form = run.lw.world.createObject("Giant");
    auto& giant = form.addComponent<PlayerScript>();
    run.gm->playerScript = &giant;
    run.lw.seconds(0.5);
    auto fist = GameObject::create("Fist");  // an enemy's blow, outside the world
    fist->setTag("EPunch");
    giant.currentHealth = 5;
    giant.onTriggerEnter(fist->addComponent<BoxCollider>());
    ASSERT_TRUE(giant.isDead());
    EXPECT_EQ(run.lw.advertsShown(), 1);
    run.until(6.0);
    EXPECT_TRUE(run.gm->islevelfailed);
    EXPECT_EQ(run.lw.advertsShown(), 2);
    run.lw.seconds(1.0);
    EXPECT_EQ(run.lw.advertsShown(), 2);
}

}  // namespace
}  // namespace st::game::test
