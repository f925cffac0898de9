// The flow types as scene files and UI bindings see them: every class registered by its name,
// with its fields and the handlers that bindings, scheduling and the trace call by name.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "game/GameTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/level/LevelTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace st::game {
namespace {

// Compares the type registry with written-out tables, since a renamed or dropped entry would
// otherwise show up only when something looks it up by name. Each test fills a fresh TypeRegistry
// through one of the register functions. expectDeclared then looks a type up, creates an instance
// and checks its fields and handlers, while the last test reads the state flag of single fields.
// No world is built and no frame runs.
struct Expected {
    const char* type;
    std::vector<std::string> fields;  // in declaration order
    std::vector<std::string> handlers;
};

// Fields must match in full and in order, so a field added to a class also needs adding to its
// row. Handlers only have to exist, and a type may have more than its row lists. A failed ASSERT
// leaves just this function, so the caller goes on to the next row.
void expectDeclared(const TypeRegistry& types, const Expected& e) {
    SCOPED_TRACE(e.type);
    const TypeInfo* t = types.find(e.type);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->create);
    EXPECT_EQ(t->create()->typeInfo().name, e.type);
    std::vector<std::string> fields;
    for (const FieldInfo& f : t->fields) fields.push_back(f.name);
    EXPECT_EQ(fields, e.fields);
    for (const std::string& h : e.handlers) EXPECT_NE(t->handler(h), nullptr) << h;
}

std::vector<std::string> levelOverlays() {
    std::vector<std::string> out;
    // Gives fourteen names, level2 to level15; there is no level1 among them.
    for (int i = 2; i <= 15; ++i) out.push_back("level" + std::to_string(i));
    return out;
}

TEST(FlowTypes, EveryClassWithItsFieldsAndHandlers) {
    TypeRegistry types;
    registerFlowTypes(types);
    std::vector<std::string> manageFields = levelOverlays();
    // Appended after the overlays because the comparison follows declaration order.
    manageFields.insert(manageFields.end(), {"levelreached", "SelectButton", "img"});
    // An empty field list is still a check: playgame must declare no fields at all. An empty
    // handler list, as for mainlevel, checks nothing.
    const Expected expected[] = {
        {"AudioManager",
         {"adSource", "ButtonClick", "ButtonClick1", "LevelFialSound", "LevelCompleteSound", "textSound",
          "enemyDiedSound", "Shoot", "enemyPunch", "playerPunch"},
         {"buttonSound", "levelCompleteSound", "PlayBgMusic", "stopBgMusic"}},
        {"level_manage", manageFields, {"_nextButton", "_backButton"}},
        {"LevelManager",
         {"mainPanel", "loading", "level", "lockImg", "replaceImage", "_next", "levelCountImage", "unLockCount",
          "levelObj"},
         {"OnClickLevel", "NextButton", "BackButton", "loadScene", "LevelDisable"}},
        {"resume", {"pausemenu", "levelname"}, {"nextlevel"}},
        {"level_selection", {"levelname"}, {}},
        {"LockedLevel", {"amplitude", "seconds", "swings", "sound"}, {"shake"}},
        {"Loading", {"async", "sceneName", "perx", "bar", "problem"}, {"ProgressBarCount", "ActivateScene"}},
        {"LoadingLevel", {}, {"load"}},
        {"LevelHint", {"levels", "hints"}, {}},
        {"playgame", {}, {"loadMainMenu"}},
        {"mainlevel", {}, {}},
        {"restartlevel", {}, {}},
        {"Pause", {"pausemenu"}, {}},
        {"backtomain", {"exitGUI"}, {"back", "no", "yes"}},
        {"close_dialogue", {"dialogbox"}, {}},
        {"feedback", {"Feedback"}, {}},
        {"moreapps", {"store"}, {}},
        {"sound", {"musicon", "musicoff"}, {"soundon", "soundoff"}},
        {"SplashScrip", {}, {"OpenLink", "CrossButton"}},
    };
    for (const Expected& e : expected) expectDeclared(types, e);
    // Covers the other direction. Every row has been found by now, so an equal count means that no
    // class is registered without a row here.
    EXPECT_EQ(types.names().size(), std::size(expected));
}

TEST(FlowTypes, TheLevelControllerIsALevelType) {
    TypeRegistry types;
    // The number of registered names is not compared here, so this function may register other
    // types beside GameManager.
    registerLevelTypes(types);
    expectDeclared(types,
                   {"GameManager",
                    {"win", "enemyCount", "youWin", "Brute", "humanBrute", "rageSlider", "timer", "humanTimer",
                     "rageButton", "brutePosition", "humanPosition", "bruteCamera", "humanCamera", "Transform", "par",
                     "par2", "Punch", "Kick", "Jump", "HumanPunch", "HumanKick", "HumanJump", "rageValue", "flyButton",
                     "spinnerButton", "playerScript", "flyUp", "flyDown", "anim", "Shift", "timerLabel", "time",
                     "minutes", "seconds", "time2", "islevelfailed", "youLose", "Controls", "controls2", "Clock",
                     "post1", "post", "MagicDetectButton1", "MagicDetectButton2", "MagicDetectButton3",
                     "MagicDetectButton4", "WeaponChangeButton", "isAdsShown"},
                    {"won", "Win", "RestartGame", "rageFull", "flyFunction"}});
}

TEST(FlowTypes, TheGamesRegistryHoldsEverySubsystem) {
    TypeRegistry types;
    registerGameTypes(types);
    // A sample, not a full list: GameManager comes from registerLevelTypes, while Loading,
    // level_manage and AudioManager come from registerFlowTypes, so the game's registry has to
    // take in both groups.
    for (const char* name : {"GameManager", "PlayerScript", "Loading", "level_manage", "AudioManager", "AdsNetwork"})
        EXPECT_NE(types.find(name), nullptr) << name;
}

}  // namespace
}  // namespace st::game

namespace st::game {
namespace {

// A class's own state is read by the trace and the checker, but no scene file may set it.
TEST(GameTypes, PrivateStateIsDeclaredAsStateNotAsATuning) {
    TypeRegistry types;
    registerGameTypes(types);
    const struct {
        const char* type;
        const char* field;
    } cases[] = {
        {"EnemyScript", "startingHealth"}, {"EnemyScript", "die"},        {"EnemyScript", "timer"},
        {"BruteEnemyScript", "rigi"},      {"BruteEnemyScript", "anim"}, {"level_manage", "levelreached"},
        {"AdsNetwork", "kkk"},             {"SpinnerScript", "par"},
    };
    for (const auto& c : cases) {
        const TypeInfo* t = types.find(c.type);
        // The ASSERTs stand in the test body itself, so a missing type or field ends the whole
        // test and the later rows are not tried.
        ASSERT_NE(t, nullptr) << c.type;
        const FieldInfo* f = t->field(c.field);
        ASSERT_NE(f, nullptr) << c.type << "." << c.field;
        // State fields are listed together with the others, and this flag sets them apart:
        // levelreached is in level_manage's field list above and must be marked as state here.
        EXPECT_TRUE(f->state) << c.type << "." << c.field;
    }
}

}  // namespace
}  // namespace st::game
