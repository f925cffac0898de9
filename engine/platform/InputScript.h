// Scripted input for headless runs: one timed command a line, times in seconds of real
// (unscaled) time since the start, '#' starts a comment.
//     1.5 axis Vertical 1
//     2.0 key x down
//     3.0 tap Canvas/PauseButton
//     3.0 click Canvas/Panel/Resume
//     4.0 press Canvas/FlyUp
//     4.5 release Canvas/FlyUp
// Key names are a keyboard's key names in lower case ("j", "space", "escape", "f3"); axes are
// "Horizontal" and "Vertical". A line naming another key or axis is kept but warned about, as is
// a control path that names no object when the line plays.
// Trace: "input" {"line", "warning"}, once per line (the player emits a parse warning on the first
// frame, a control warning when its line plays).
#pragma once

#include "engine/core/System.h"

#include <optional>
#include <string>
#include <vector>

namespace st {

struct InputCommand {
    enum class Kind { Axis, Key, Tap, Click, Press, Release };
    double time = 0.0;
    Kind kind = Kind::Axis;
    std::string name;   // axis name, key name or object path
    float value = 0.0f; // axis value; key: 1 down, 0 up
    int line = 0;
};

// A key a keyboard has, by the name the window gives it (one character, or "space", "f1", ...).
bool isKeyName(const std::string& name);

struct InputScript {
    std::vector<InputCommand> commands;  // in order of time (stable for equal times)
    struct Warning {
        int line = 0;
        std::string text;
    };
    std::vector<Warning> warnings;       // lines that parse but name no key or axis there is
    // Parses a script; on failure returns nothing and sets `error` to "line N: ...".
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);
};

// Feeds a script into the world's input at the start of each frame.
class InputScriptPlayer : public System {
public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}
    void readInput(World& world) override;
    bool finished() const { return next_ >= script_.commands.size(); }
    double lastCommandTime() const;

private:
    InputScript script_;
    size_t next_ = 0;
    bool warned_ = false;
};

}  // namespace st
