// Writes a session's input as an input script that `stomptown --headless --input FILE` replays:
// keys as they go down and up, the joystick axes whenever they change, and button events and
// scene taps by object path as the trace reports them (not the button events a key made: its key
// line replays them). Times are seconds of real (unscaled)
// time since the start, as the script player reads them.
#pragma once

#include "engine/core/Trace.h"

#include <fstream>
#include <map>
#include <string>

namespace st {

class World;

class InputRecorder {
public:
    // Opens the file; false with a reason when it cannot be written. `header` goes in as comments.
    bool open(const std::string& path, const std::string& header, std::string& error);
    bool isOpen() const { return out_.is_open(); }
    // A key went down or up before the frame that will run at real time `time` onwards.
    void key(const std::string& name, bool down, double time);
    // A trace event: "ui" press, release and click, and "tap", become commands.
    void traceEvent(const Json& e, double time);
    // After each frame: the axes, when they changed.
    void endFrame(World& world);
    void close();
    int commands() const { return commands_; }

private:
    void write(double time, const std::string& command);
    std::ofstream out_;
    std::map<std::string, float> axes_;
    std::map<std::string, int> keyDriven_;  // button events of this frame that keys made
    int commands_ = 0;
};

}  // namespace st
