// Input scripts: parsing with errors that name the line, and playback on real time.
#include "engine/core/World.h"
#include "engine/platform/InputScript.h"

#include "engine/core/Fields.h"

#include <gtest/gtest.h>

namespace st {
namespace {

// Reads the input the way behaviours do, during the frame.
class KeyWatcher : public Behaviour {
    ST_COMPONENT(KeyWatcher)
public:
    bool down = false, up = false;
    static void describe(Fields<KeyWatcher>&) {}
    void update() override {
        // A key press or release shows for a single frame, so the flags are latched with |= and
        // can be checked after the run.
        down |= world().input().getKeyDown("x");
        up |= world().input().getKeyUp("x");
    }
};

TEST(InputScript, BadLinesAreNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Blank and comment lines count towards the line number, as the second case shows. The first
    // case has a good line before the bad one, and the script is still rejected as a whole.
    const Case cases[] = {
        {"1.0 axis Vertical 1\nsoon tap X\n", "line 2: 'soon' is not a time"},
        {"# comment\n\n1.0 jump\n", "line 3: unknown command 'jump'"},
        {"1.0 axis Vertical 2\n", "line 1: axis value must be a number from -1 to 1"},
        {"1.0 key x sideways\n", "line 1: usage: TIME key NAME down|up"},
        {"1.0 tap\n", "line 1: usage: TIME tap OBJECT/PATH"},
        {"1.0\n", "line 1: a command is missing"},
        {"-1 tap A\n", "line 1: '-1' is not a time"},
        {"1.0 click A B\n", "line 1: usage: TIME click OBJECT/PATH"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        // The message is searched for, not compared, so text around it is allowed.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(InputScript, CommandsReachTheInputAtTheirRealTime) {
    std::string error;
    // The lines are out of time order on purpose: 0.5 stands before 0.25. Playback has to go by
    // the times, not by the order in the text.
    auto script = InputScript::parse(
        "0.5 axis Vertical 1   # run\n"
        "0.25 key x down\n"
        "0.3 key x up\n"
        "1.0 click Canvas/Go\n"
        "1.0 tap Enemy\n",
        error);
    ASSERT_TRUE(script) << error;
    World world;
    world.setTimeScale(0.0f);  // real time, not the game clock
    auto& player = world.addSystem(std::make_unique<InputScriptPlayer>(*script));
    auto& watcher = world.createObject("W").addComponent<KeyWatcher>();
    // -9 lies outside the axis range of -1 to 1, so a sample that was never taken fails the checks
    // below.
    float axisAt04 = -9, axisAt06 = -9;
    std::vector<PointerEvent> pointer;
    // 70 frames make about 1.17 s, enough to pass the last command at 1.0.
    for (int f = 1; f <= 70; ++f) {
        world.frame(1.0f / 60.0f);
        const double t = world.clock().unscaledTime;
        // The window is slightly more than half a frame of 0.0167 s, so exactly one frame falls in
        // it: frame 24 for 0.4 and frame 36 for 0.6.
        if (std::abs(t - 0.4) < 0.009) axisAt04 = world.input().getAxis("Vertical");
        if (std::abs(t - 0.6) < 0.009) axisAt06 = world.input().getAxis("Vertical");
        for (auto& e : world.input().takePointerEvents()) {
            // The small tolerance allows for rounding in the summed frame times.
            EXPECT_GE(t, 1.0 - 1e-6);
            pointer.push_back(e);
        }
    }
    EXPECT_TRUE(watcher.down);
    EXPECT_TRUE(watcher.up);
    EXPECT_FALSE(world.input().getKey("x"));
    EXPECT_EQ(axisAt04, 0.0f);
    EXPECT_EQ(axisAt06, 1.0f);
    // Both pointer commands have the time 1.0 and arrive in the order of the script, click before
    // tap.
    ASSERT_EQ(pointer.size(), 2u);
    EXPECT_EQ(pointer[0].kind, PointerEvent::Kind::Click);
    EXPECT_EQ(pointer[0].targetPath, "Canvas/Go");
    EXPECT_EQ(pointer[1].kind, PointerEvent::Kind::Tap);
    EXPECT_TRUE(player.finished());
}

// Lines that parse but name no key or axis the game has are kept and warned about, once each, in
// the trace of the first frame; key names are the keyboard's, in any case.
TEST(InputScript, UnknownKeysAndAxesAreWarnedAboutOnceALine) {
    std::string error;
    auto script = InputScript::parse(
        "0.1 key J down\n"          // a key, named in capitals
        "0.2 key punch down\n"      // a control's name, not a key
        "0.3 axis Forward 1\n"      // no such axis
        "0.3 key f12 down\n"
        "0.4 key space up\n"
        "0.4 key f25 down\n"
        "0.5 key ] down\n",
        error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands.size(), 7u);
    EXPECT_EQ(script->commands[0].name, "j");
    std::vector<int> lines;
    for (const auto& w : script->warnings) lines.push_back(w.line);
    // Only punch, Forward and f25 are warned about, the function keys ending at f24. All seven
    // commands are kept regardless.
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 6}));

    for (const char* key : {"a", "0", "/", "escape", "return", "f1", "f24", "pagedown", "\xc3\xa9"})
        EXPECT_TRUE(isKeyName(key)) << key;
    // The check itself wants lower case, so "A" fails here although the parser accepted J by
    // storing it as j. A single UTF-8 character of two bytes is a key name; its first byte alone,
    // or several characters in a row, is not.
    for (const char* key : {"", "A", "f0", "f01", "jump", "left shift", "\xc3", "\xc3\xa9\xc3\xa9x"})
        EXPECT_FALSE(isKeyName(key)) << key;

    World world;
    std::vector<Json> warnings;
    // The listener has to be in place before the first frame, since all the warnings come then.
    world.trace().setListener([&](const Json& e) {
        if (e["type"] == "input") warnings.push_back(e);
    });
    world.addSystem(std::make_unique<InputScriptPlayer>(*script));
    for (int f = 0; f < 60; ++f) world.frame(1.0f / 60.0f);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0]["line"], 2);
    // The first and last warnings share a frame although their commands are due at 0.2 and 0.4, so
    // warnings do not wait for playback.
    EXPECT_EQ(warnings[0]["frame"], warnings[2]["frame"]);
    EXPECT_NE(warnings[0]["warning"].get<std::string>().find("'punch' is not a key"), std::string::npos);
    EXPECT_NE(warnings[1]["warning"].get<std::string>().find("'Forward' is not an axis"), std::string::npos);
    // No line releases j, so it is still held at the end.
    EXPECT_TRUE(world.input().getKey("j"));
}

}  // namespace
}  // namespace st
