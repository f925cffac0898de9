// The run's trace: one JSON object per line with the frame, the game clock and an event type.
// Tests and tools read it; the same build, scene, seed and input give the same bytes.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <string>

namespace st {

struct Clock;
using Json = nlohmann::ordered_json;

class Trace {
public:
    explicit Trace(const Clock& clock) : clock_(clock) {}

    void setSink(std::ostream* out) { out_ = out; }
    bool enabled() const { return out_ != nullptr || listener_ != nullptr; }
    // Every event is also handed to the listener (tests collect events this way).
    void setListener(std::function<void(const Json&)> listener) { listener_ = std::move(listener); }

    // Writes {"frame":..,"time":..,"type":type, ...fields}.
    void emit(const std::string& type, const Json& fields = Json::object());

    // Game time rounded to microseconds, so that traces print short, stable numbers.
    static double roundTime(double t);

private:
    const Clock& clock_;
    std::ostream* out_ = nullptr;
    std::function<void(const Json&)> listener_;
};

// debugLog / debugError: the game's only diagnostics. Lines go to the trace and, when echo is on,
// to standard error.
class Log {
public:
    explicit Log(Trace& trace) : trace_(trace) {}
    void setEcho(bool echo) { echo_ = echo; }
    void debugLog(const std::string& text);
    void debugError(const std::string& text);
    unsigned errorCount() const { return errors_; }

private:
    Trace& trace_;
    bool echo_ = false;
    unsigned errors_ = 0;
};

}  // namespace st
