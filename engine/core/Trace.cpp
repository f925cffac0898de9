/*
 * Builds one JSON line per event from the clock and the caller's fields and hands it to the sink,
 * the listener or both; log calls take the same path.
 */
#include "engine/core/Trace.h"

#include "engine/core/Time.h"

#include <cmath>
#include <iostream>

namespace st {

double Trace::roundTime(double t) { return std::round(t * 1e6) / 1e6; }

void Trace::emit(const std::string& type, const Json& fields) {
    if (!enabled()) return;
    Json line = Json::object();
    line["frame"] = clock_.frame;
    line["time"] = roundTime(clock_.time);
    line["type"] = type;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Invalid UTF-8 in a text is replaced, where the default handler would throw.
    if (out_) *out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (listener_) listener_(line);
}

void Log::debugLog(const std::string& text) {
    trace_.emit("log", Json{{"text", text}});
    if (echo_) std::cerr << text << '\n';
}

void Log::debugError(const std::string& text) {
    ++errors_;
    trace_.emit("error", Json{{"text", text}});
    if (echo_) std::cerr << "error: " << text << '\n';
}

}  // namespace st
