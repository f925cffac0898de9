// The content check: the game's own content is clean, and copies of it broken in one place each
// show that fault, named with its file and the object it is on.
#include "ContentWorld.h"

#include "game/content/SceneCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace st::game::test {
namespace {

namespace fs = std::filesystem;

// Problems outside the program's demo scene (its types belong to the program, not the game).
std::vector<std::string> gameProblems(const fs::path& dir) {
    // Problems are compared by the exact relative file name, so one in any other file is kept, and
    // each is turned into the text that the tests search.
    std::vector<std::string> out;
    for (const ContentProblem& p : findContentProblems(dir))
        if (p.file != "scenes/Demo.json") out.push_back(p.text());
    return out;
}

// Checks two routes to the same content: the filtered list must be empty, and checkScenes must
// print a summary that agrees with the count it returns. That count is not compared with zero,
// because no filter for Demo.json is applied to it here.
TEST(SceneCheck, TheGamesContentHasNoProblems) {
    // ADD_FAILURE does not stop the test, so one run lists every problem left.
    for (const std::string& p : gameProblems(contentDir())) ADD_FAILURE() << p;
    std::ostringstream report;
    const int total = checkScenes(contentDir(), report);
    // The searched text stops before any plural ending: a total of 1 matches "1 problem" and a
    // total of 2 matches "2 problems".
    EXPECT_NE(report.str().find("check-scenes: " + std::to_string(total) + " problem"), std::string::npos) << report.str();
}

// A copy of the content folder to break.
struct ContentCopy {
    // The process id keeps test processes running side by side apart. Within one process all
    // copies share this path, so only one ContentCopy may be alive at a time.
    fs::path dir = fs::path(::testing::TempDir()) / ("stomptown-content-" + std::to_string(::getpid()));
    ContentCopy() {
        // A folder left by an earlier run with the same id must go first, since fs::copy without
        // an overwrite option fails on files that already exist.
        fs::remove_all(dir);
        fs::copy(contentDir(), dir, fs::copy_options::recursive);
    }
    // Runs as well when an ASSERT returns from the test early, so a failed case leaves no folder
    // for the next one.
    ~ContentCopy() { fs::remove_all(dir); }
    // Parses the file, lets the change work on its root and writes the whole document back.
    // Comments in the file are accepted but not written again. A misspelt file name ends in a
    // parse exception, not in an unchanged copy.
    void edit(const std::string& file, const std::function<void(Json&)>& change) const {
        Json j;
        {
            // The inner block closes the reader before the same file is opened again for writing.
            std::ifstream in(dir / file);
            j = Json::parse(in, nullptr, true, true);
        }
        change(j);
        // The temporary stream is flushed and closed at the end of this statement, so a check that
        // follows reads the complete file.
        std::ofstream(dir / file) << j.dump(1);
    }
};

// Level1's objects: 0 the level kit, 3 the enemies.
Json& kitOverrides(Json& level) { return level["objects"][0]["overrides"]; }
// Found by position, and the non-const operator[] creates what is absent. If Level1's objects are
// reordered, the edit lands on another object without an error here, and only the expected text
// naming Enemies/Brawler1 fails to match.
Json& firstBrawler(Json& level) { return level["objects"][3]["children"][0]; }

struct BreakCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Relative to the content folder.
    const char* file;
    std::function<void(Json&)> change;
    std::string expected;  // part of one problem's text
};

class SceneCheckFinds : public ::testing::TestWithParam<BreakCase> {};

// Each case breaks a fresh copy, so faults do not add up between cases. One edit may raise several
// problems: it is enough that one of them contains the expected text.
TEST_P(SceneCheckFinds, TheFaultWithItsPlace) {
    const BreakCase& c = GetParam();
    ContentCopy copy;
    copy.edit(c.file, c.change);
    const std::vector<std::string> problems = gameProblems(copy.dir);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (const std::string& p : problems) found = found || p.find(c.expected) != std::string::npos;
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(found) << "expected: " << c.expected << "\nfound:\n" << all;
}

// Overrides are addressed by object path, then component, then field: "Canvas/WinPanel/Box/Next",
// "resume", "levelname". An edit that matches nothing leaves the copy clean, and its case then
// fails for want of problems.
const BreakCase kBreaks[] = {
    {"UnknownField", "scenes/Level1.json", [](Json& l) { kitOverrides(l)["GameManager"]["GameManager"]["tme"] = 3; },
     "scenes/Level1.json /objects/0/overrides/GameManager/GameManager/tme (object 'Level/GameManager'): error: unknown field 'tme'"},
    {"MissingLink", "scenes/Level1.json",
     [](Json& l) { firstBrawler(l)["overrides"][""]["EnemyScript"]["character"] = nullptr; },
     "scenes/Level1.json Enemies/Brawler1: EnemyScript.character is empty"},
    {"LinkToNothing", "scenes/Level1.json",
     [](Json& l) { firstBrawler(l)["overrides"][""]["EnemyScript"]["MainCam"] = "Level/NoSuchCamera"; },
     "warning: EnemyScript.MainCam: no object at 'Level/NoSuchCamera'"},
    {"MarkerWithoutItsTag", "scenes/Level1.json",
     [](Json& l) { firstBrawler(l)["overrides"]["Surrender"] = {{"tag", "Untagged"}}; },
     "Enemies/Brawler1: EnemyScript.Surrender links Enemies/Brawler1/Surrender, tagged \"Untagged\", not \"Surrender\""},
    {"DetectionOnAWideLayer", "scenes/Level1.json",
     [](Json& l) { firstBrawler(l)["overrides"]["Detection"]["layer"] = "Default"; },
     "Enemies/Brawler1/Detection: detection volume on layer \"Default\" also meets layer \"Enemy\""},
    {"DetectionSeenByRays", "templates/characters.json",
     [](Json& t) {
         for (Json& x : t["templates"])
             if (x["name"] == "Brute")
                 for (Json& ch : x["children"])
                     if (ch["name"] == "Sensor") ch["layer"] = "Default";
     },
     "Sensor: detection volume on layer \"Default\", which rays see (the descent's floor probe stops at it): it "
     "belongs on layer 2 \"Ignore Raycast\""},
    {"StateSetByAScene", "scenes/Level1.json",
     [](Json& l) { firstBrawler(l)["overrides"][""]["EnemyScript"]["startingHealth"] = 50; },
     "(object 'Enemies/Brawler1'): warning: EnemyScript.startingHealth is the component's own state, not a tuning: "
     "the scene's value is left out"},
    {"NextLevelButtonLeadsElsewhere", "scenes/Level1.json",
     [](Json& l) { kitOverrides(l)["Canvas/WinPanel/Box/Next"]["resume"]["levelname"] = "Level3"; },
     "scenes/Level1.json Level1: a level needs a next-level button (resume) whose levelname is \"Level2\""},
    {"BindingToNoHandler", "scenes/Level1.json",
     [](Json& l) {
         // Json::array makes the value a list even with one entry; the braces inside it are the
         // binding object and its key and value pairs. The old list is replaced, so the misspelt
         // handler is the only one bound.
         kitOverrides(l)["Canvas/GiantControls/Punch"]["Button"]["onClick"] =
             Json::array({{{"target", "Level/Giant"}, {"handler", "Punchh"}}});
     },
     "Level/Canvas/GiantControls/Punch: Button.onClick → Punchh: nothing on Level/Giant has a handler \"Punchh\""},
    {"UnknownClip", "scenes/Level1.json",
     [](Json& l) { kitOverrides(l)["AudioManager"]["AudioManager"]["ButtonClick"] = "Clik"; },
     "Level/AudioManager: AudioManager.ButtonClick: clip \"Clik\" is not in the sound library"},
    {"GunmanWithoutRange", "templates/characters.json",
     [](Json& t) {
         for (Json& x : t["templates"])
             if (x["name"] == "Gunman")
                 for (Json& ch : x["children"])
                     if (ch["name"] == "Detection") ch["components"]["EnemyShoot"]["distancemin"] = 1;
     },
     "EnemyShoot.distancemin is 1.000000: a gunman needs its range"},
    {"EventNobodyReceives", "animation/soldier.json",
     [](Json& c) {
         for (Json& s : c["states"])
             if (s["name"] == "Punch") s["events"][0]["function"] = "EnemyAtack";
     },
     "controller animation/soldier.json, state \"Punch\": nothing on the object receives the event \"EnemyAtack\""},
    {"ControllerWithoutAState", "animation/giant.json",
     [](Json& c) {
         // The states are collected into a new array, because erasing from the list while looping
         // over it would invalidate the loop.
         Json kept = Json::array();
         for (Json& s : c["states"])
             if (s["name"] != "Hitimpact") kept.push_back(s);
         c["states"] = kept;
         // Transitions that leave the removed state go with it, so none starts from a state that
         // is gone.
         Json ts = Json::array();
         for (Json& t : c["transitions"])
             if (t["from"] != "Hitimpact") ts.push_back(t);
         c["transitions"] = ts;
     },
     "Level/Giant: PlayerScript needs the state \"Hitimpact\" in controller animation/giant.json"},
    {"MagicEffectUpFromTheStart", "templates/ui.json",
     [](Json& t) {
         // value() reads a name without adding one, where operator[] would insert a null name into
         // a child that has none. Index 4 counts from zero, hence Effect5.
         for (Json& x : t["templates"])
             if (x["name"] == "GiantLevel")
                 for (Json& ch : x["children"])
                     if (ch.value("name", "") == "Magic") ch["children"][4]["active"] = true;
     },
     "PlayerScript.Effect5 links Level/Magic/Effect5, active at the start"},
    {"DiscWithoutItsTag", "templates/characters.json",
     [](Json& t) {
         // The edit is in the template, but the fault is reported at the PlayerScript link that
         // needs the tag.
         for (Json& x : t["templates"])
             if (x["name"] == "Disc2") x["tag"] = "Untagged";
     },
     "PlayerScript.spinner2 links Disc2, tagged \"Untagged\", not \"Spinner\""},
    {"PropWithNothingToBurn", "scenes/Level1.json",
     [](Json& l) {
         for (Json& o : l["objects"][1]["children"])
             if (o["name"] == "CarNS1") o["components"]["ForceImpact"]["mat"] = nullptr;
     },
     "District/CarNS1: ForceImpact.mat is empty"},
    {"NoGroundForTheHumanForm", "scenes/Level2.json",
     [](Json& l) { l["objects"][1]["children"][0]["layer"] = "Default"; },
     "scenes/Level2.json Level2: a level needs ground on layer 10 for the human form to land on"},
    {"ExplosionThatStays", "templates/missions.json",
     [](Json& t) {
         for (Json& x : t["templates"])
             if (x["name"] == "Explosion") x["components"].erase("Explosion");
     },
     "Bomb.explosion Explosion has no Explosion: the copies would never go"},
    {"MissionEnemyAwake", "scenes/Missions.json",
     [](Json& m) {
         // Erasing the key, not setting it to true, shows that an enemy with no "active" entry
         // counts as awake.
         for (Json& o : m["objects"])
             if (o["name"] == "MissionPointEnemies") o["children"][0].erase("active");
     },
     "MissionPoint: MissionPointScript.enemies[0] MissionPointEnemies/MissionPointBrawler1 is awake from the start"},
    {"CraterPaintsNoLayer", "scenes/Bombardment.json",
     [](Json& m) {
         // Layers count from zero, so with three of them 0 to 2 are valid and 3 is the first
         // number past the end.
         for (Json& o : m["objects"])
             if (o["name"] == "Field") o["components"]["TerrainDeformer"]["terrainDeformationTextureNum"] = 3;
     },
     "TerrainDeformer.terrainDeformationTextureNum 3 is not one of the terrain's 3 layers"},
    {"NoAdvertisingFront", "scenes/MainMenu.json",
     [](Json& m) { m["objects"].erase(0); },
     "MainMenu: the first scene needs the advertising front (a persistent AdsNetwork)"},
    // The sounds files are read as the game reads them, not only for their clip names.
    {"SoundRecipeTooLong", "sounds/sounds.json",
     [](Json& s) { s["recipes"]["click"]["layers"][0]["length"] = 1e9; },
     "sounds: error: sounds.json: recipe 'click': \"length\" must be a number between -100000 and 100000"},
    {"SoundRecipesNotNamed", "sounds/sounds.json", [](Json& s) { s["recipes"] = Json::array({1}); },
     "sounds: error: sounds.json: \"recipes\" must be an object of named recipes"},
    {"EmptyBuildList", "project.json", [](Json& p) { p["scenes"] = Json::array(); },
     "error: the build list is empty: there is no scene to start"},
};

INSTANTIATE_TEST_SUITE_P(Breaks, SceneCheckFinds, ::testing::ValuesIn(kBreaks),
                         [](const ::testing::TestParamInfo<BreakCase>& i) { return std::string(i.param.name); });

// A key a controller file repeats is one warning for the file, however many animators run it.
TEST(SceneCheck, AControllersRepeatedKeyIsOneWarning) {
    // The file is edited as text here, because a parsed Json object holds a key once and edit()
    // could not write it twice.
    ContentCopy copy;
    const fs::path file = copy.dir / "animation/soldier.json";
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string key = "\"defaultState\": \"Idle\",";
    // The search needs the exact spacing and comma; if the file's layout changes, the test stops
    // here before inserting at an invalid position.
    ASSERT_NE(text.find(key), std::string::npos);
    // Gives "defaultState": "Idle", "defaultState": "Idle", which is still well-formed JSON. Both
    // values are equal, so the repetition is the only fault.
    text.insert(text.find(key), key + " ");
    std::ofstream(file) << text;
    int found = 0;
    for (const std::string& p : gameProblems(copy.dir))
        found += p.find("warning: Animator.controller \"animation/soldier.json\": defaultState: the key is given "
                        "more than once; the last value is used") != std::string::npos;
    // Zero would mean the repeat was missed, and more than one that it was reported again for
    // further animators.
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace st::game::test
