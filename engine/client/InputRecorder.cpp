/*
 * Turns live input into script lines, each a time followed by a command. Keys and trace events are
 * written as they arrive, while endFrame compares the axes once a frame; all commands go through
 * write, which drops them while no file is open. keyDriven_ links the two event paths: a key's
 * trace event announces the button events it causes, traceEvent uses that count up, and endFrame
 * clears it, so endFrame must run after the frame's trace events.
 */
#include "engine/client/InputRecorder.h"

#include "engine/core/World.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace st {

namespace {

// Names go into a script line unquoted, so a blank, a # or a line break inside one would change
// how the line reads.
bool scriptable(const std::string& word) { return !word.empty() && word.find_first_of(" \t#\r\n") == std::string::npos; }

}  // namespace

bool InputRecorder::open(const std::string& path, const std::string& header, std::string& error) {
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = "cannot write the input recording to " + path;
        return false;
    }
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) out_ << "# " << line << "\n";
    return true;
}

void InputRecorder::write(double time, const std::string& command) {
    if (!out_.is_open()) return;
    char t[32];
    std::snprintf(t, sizeof t, "%.6f", time);
    out_ << t << " " << command << "\n";
    ++commands_;
}

void InputRecorder::key(const std::string& name, bool down, double time) {
    if (!scriptable(name)) {
        if (out_.is_open()) out_ << "# key '" << name << "' left out (its name has a space)\n";
        return;
    }
    // Just after the last frame's time, so that the replay applies it in the following frame.
    write(time + 1e-6, "key " + name + (down ? " down" : " up"));
}

void InputRecorder::traceEvent(const Json& e, double time) {
    if (!e.contains("type") || !e.contains("object") || !e["object"].is_string()) return;
    const std::string type = e["type"].get<std::string>();
    const std::string object = e["object"].get<std::string>();
    // A key that works a button replays as its key line: the button events it makes are left out.
    if (type == "key") {
        keyDriven_[object] += e.value("down", false) ? 1 : 2;  // press; release and click
        return;
    }
    std::string verb;
    if (type == "tap") {
        verb = "tap";
    } else if (type == "ui" && !e.contains("ignored") && e.contains("event") && e["event"].is_string()) {
        verb = e["event"].get<std::string>();
        if (verb != "press" && verb != "release" && verb != "click") return;
        if (auto it = keyDriven_.find(object); it != keyDriven_.end()) {
            // Uses up one announced event, whichever verb it has. A key pressed and released
            // within one frame announces 1 + 2 = 3, so three events are skipped and a fourth is
            // written as a pointer's.
            if (--it->second == 0) keyDriven_.erase(it);
            return;
        }
    } else {
        return;
    }
    if (!scriptable(object)) {
        if (out_.is_open()) out_ << "# " << verb << " on '" << object << "' left out (its path has a space)\n";
        return;
    }
    write(time, verb + " /" + object);
}

void InputRecorder::endFrame(World& world) {
    keyDriven_.clear();  // what a refusing button did not report
    for (const char* axis : {"Horizontal", "Vertical"}) {
        // Rounded to the three decimals that get printed, so 0.70711 is kept as 0.707 and jitter
        // too small to show writes no line.
        const float v = std::round(world.input().getAxis(axis) * 1000.0f) / 1000.0f;
        auto it = axes_.find(axis);
        if (it != axes_.end() && it->second == v) continue;
        // An axis first seen at rest is only remembered, which keeps zero lines out of the start
        // of the script.
        if (it == axes_.end() && v == 0.0f) {
            axes_[axis] = v;
            continue;
        }
        axes_[axis] = v;
        char value[32];
        std::snprintf(value, sizeof value, "%.3f", static_cast<double>(v));
        write(world.clock().unscaledTime, std::string("axis ") + axis + " " + value);
    }
}

void InputRecorder::close() {
    if (out_.is_open()) out_.close();
}

}  // namespace st
