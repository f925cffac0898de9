/*
 * Turns a text script into timed input commands and plays them into the world's input state.
 * Parsing stops at the first malformed line, keeps unknown key and axis names as warnings, and
 * ends by sorting the commands by time. The player walks that sorted list once with next_, handing
 * over whatever has come due by the frame's unscaled time.
 */
#include "engine/platform/InputScript.h"

#include "engine/core/DataFile.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <sstream>

namespace st {

namespace {

// Takes the whole word or nothing: "1.5x" uses 3 of 4 characters and fails, and "inf" or "nan"
// parse but are not finite. stod throws on text that is no number or is out of range, and the
// catch turns that into false. out may already be changed on failure.
bool parseNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for a negative char other than EOF, and a UTF-8 byte
    // can be one.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Carries the line number so that a path naming no object can be traced back to its line.
PointerEvent scripted(PointerEvent::Kind kind, const InputCommand& c) {
    PointerEvent e{kind, c.name};
    e.scriptLine = c.line;
    return e;
}

}  // namespace

// Expects a name already in lower case: "J" fails here, so parse lowers it first. An empty name
// returns false, since the lead byte test below reads the string's terminating zero.
bool isKeyName(const std::string& n) {
    if (n.size() == 1) return std::isgraph(static_cast<unsigned char>(n[0])) && !std::isupper(static_cast<unsigned char>(n[0]));
    // One character beyond ASCII (a key of a national keyboard), in UTF-8.
    if (n.size() <= 4 && std::all_of(n.begin(), n.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return (static_cast<unsigned char>(n[0]) & 0xC0) == 0xC0;
    // The names of the keys without a character (F1 to F24 follow), as the window names them.
    static const char* const named[] = {
        "again", "alterase", "app1", "app2", "application", "audiofastforward", "audiomute", "audionext",
        "audioplay", "audioprev", "audiorewind", "audiostop", "backspace", "brightnessdown", "brightnessup",
        "calculator", "call", "cancel", "capslock", "clear", "computer", "copy", "crsel", "currencysubunit",
        "currencyunit", "cut", "decimalseparator", "delete", "displayswitch", "down", "eject", "end",
        "endcall", "escape", "execute", "exsel", "find", "help", "home", "insert", "kbdillumdown",
        "kbdillumtoggle", "kbdillumup", "left", "mail", "mediaselect", "menu", "modeswitch", "mute",
        "numlock", "oper", "out", "pagedown", "pageup", "paste", "pause", "power", "printscreen", "prior",
        "return", "right", "scrolllock", "select", "separator", "sleep", "softleft", "softright", "space",
        "stop", "sysreq", "tab", "thousandsseparator", "undo", "up", "volumedown", "volumeup", "www",
    };
    for (const char* k : named)
        if (n == k) return true;
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        const int f = std::atoi(n.c_str() + 1);
        // Writing the number back rejects other spellings: "f05" gives 5, and "5" is not "05".
        // "f1x" fails the same way, and "f25" is out of range.
        return f >= 1 && f <= 24 && std::to_string(f) == n.substr(1);
    }
    return false;
}

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' cuts the line wherever it stands, even inside a name.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        // Words split at white space, so an object path holding a space makes too many words and
        // fails the count below.
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        InputCommand c;
        c.line = lineNo;
        if (!parseNumber(w[0], c.time) || c.time < 0) return fail("'" + w[0] + "' is not a time in seconds");
        if (w.size() < 2) return fail("a command is missing after the time");
        const std::string& verb = w[1];
        if (verb == "axis") {
            double v;
            if (w.size() != 4) return fail("usage: TIME axis NAME VALUE");
            if (!parseNumber(w[3], v) || v < -1.0 || v > 1.0) return fail("axis value must be a number from -1 to 1");
            c.kind = InputCommand::Kind::Axis;
            c.name = w[2];
            c.value = static_cast<float>(v);
            if (c.name != "Horizontal" && c.name != "Vertical")
                script.warnings.push_back({lineNo, "axis '" + c.name + "' is not an axis (Horizontal, Vertical)"});
        } else if (verb == "key") {
            if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) return fail("usage: TIME key NAME down|up");
            c.kind = InputCommand::Kind::Key;
            c.name = lower(w[2]);  // "J" is the key "j"
            if (!isKeyName(c.name))
                script.warnings.push_back({lineNo, "key '" + w[2] + "' is not a key (j, space, escape, f1, ...)"});
            c.value = w[3] == "down" ? 1.0f : 0.0f;
        } else if (verb == "tap" || verb == "click" || verb == "press" || verb == "release") {
            if (w.size() != 3) return fail("usage: TIME " + verb + " OBJECT/PATH");
            c.kind = verb == "tap"     ? InputCommand::Kind::Tap
                     : verb == "click" ? InputCommand::Kind::Click
                     : verb == "press" ? InputCommand::Kind::Press
                                       : InputCommand::Kind::Release;
            c.name = w[2];
        } else {
            return fail("unknown command '" + verb + "' (axis, key, tap, click, press, release)");
        }
        script.commands.push_back(std::move(c));
    }
    // The player stops at the first command not yet due, so the list must be in time order.
    // Stability keeps a click written after a tap at the same 3.0 seconds behind it.
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.time < b.time; });
    return script;
}

// A script of timed commands is a few kilobytes; this is far beyond any.
constexpr size_t kMaxScriptBytes = 16u << 20;

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    // Only a regular file of a bounded size: a directory, a device or a pipe is refused by name.
    FileText f = readRegularFile(path, kMaxScriptBytes);
    if (!f.text) {
        error = "cannot read " + path + ": " + f.error;
        return std::nullopt;
    }
    // A parse failure ends up as the path followed by "line N: ...".
    auto s = parse(*f.text, error);
    if (!s) error = path + ": " + error;
    return s;
}

void InputScriptPlayer::readInput(World& world) {
    // The exchange lets the warnings out on the first call only, whether or not a command is due.
    if (!std::exchange(warned_, true))
        for (const InputScript::Warning& w : script_.warnings)
            world.trace().emit("input", Json{{"line", w.line}, {"warning", w.text}});
    // The small addition forgives rounding: ten steps of 0.1 add up to 0.9999999999999999, and a
    // command at 1.0 still plays at that time.
    const double now = world.clock().unscaledTime + 1e-9;
    InputState& in = world.input();
    // One frame may take several commands. With times 1.0, 1.2 and 2.0 and a frame at 1.5, the
    // first two play in order and next_ rests on the third.
    while (next_ < script_.commands.size() && script_.commands[next_].time <= now) {
        const InputCommand& c = script_.commands[next_++];
        switch (c.kind) {
            case InputCommand::Kind::Axis: in.setAxis(c.name, c.value); break;
            case InputCommand::Kind::Key: in.setKey(c.name, c.value > 0.5f); break;
            case InputCommand::Kind::Tap: in.pushPointer(scripted(PointerEvent::Kind::Tap, c)); break;
            case InputCommand::Kind::Click: in.pushPointer(scripted(PointerEvent::Kind::Click, c)); break;
            case InputCommand::Kind::Press: in.pushPointer(scripted(PointerEvent::Kind::Press, c)); break;
            case InputCommand::Kind::Release: in.pushPointer(scripted(PointerEvent::Kind::Release, c)); break;
        }
    }
}

// Relies on the list being in time order, so back() is the latest; an empty script gives 0.
double InputScriptPlayer::lastCommandTime() const {
    return script_.commands.empty() ? 0.0 : script_.commands.back().time;
}

}  // namespace st
