// Runs the scenario content (tests/scenarios/content: a main menu, the level-selection and
// loading screens, three tiny levels of one giant and one soldier) through the program, and reads
// what its trace says: events by object, the order of events, the adverts that opened.
#pragma once

#include "helpers/Stomptown.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace st::test {

inline const std::string kScenarioContent = STOMPTOWN_SOURCE_DIR "/tests/scenarios/content";

// Paths of the level scenes' objects (every level is one instance of the template "Level").
namespace level {
inline const std::string PunchButton = "Level/Hud/Controls/PunchButton";
inline const std::string KickButton = "Level/Hud/Controls/KickButton";
inline const std::string Controls = "Level/Hud/Controls";
inline const std::string Controls2 = "Level/Hud/Controls2";
inline const std::string YouWin = "Level/Hud/YouWin";
inline const std::string NextButton = "Level/Hud/YouWin/Next";
inline const std::string RestartButton = "Level/Hud/YouWin/Restart";
inline const std::string YouLose = "Level/Hud/YouLose";
inline const std::string LoseRestartButton = "Level/Hud/YouLose/Restart";
inline const std::string Giant = "Level/Giant";
inline const std::string Soldier = "Level/Soldier";
inline const std::string Marker = "Level/Soldier/Marker";
inline const std::string Timer = "Level/Hud/Timer";
}  // namespace level

// Runs `seconds` of real time at 60 frames a second from `scene` (empty: the build list's first,
// the main menu), fed by the input script `input`, with the settings store in `dataDir` (empty:
// a fresh folder in the scratch directory).
inline RunResult play(const TempDir& scratch, const std::string& scene, double seconds, const std::string& input,
                      const std::string& dataDir = "") {
    static int scriptNo = 0;
    const auto script = scratch.file("input-" + std::to_string(++scriptNo) + ".txt", input);
    std::vector<std::string> args = {"--content", kScenarioContent, "--seconds", std::to_string(seconds),
                                     "--input", script.string(), "--data-dir",
                                     dataDir.empty() ? (scratch.path / "data").string() : dataDir};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    return runStomptown(args, scratch);
}

// Index in the trace of the first event after `from` that satisfies `match`, or nothing.
inline std::optional<size_t> findEvent(const RunResult& r, const std::function<bool(const Json&)>& match,
                                       size_t from = 0) {
    for (size_t i = from; i < r.trace.size(); ++i)
        if (match(r.trace[i])) return i;
    return std::nullopt;
}

inline std::function<bool(const Json&)> isEvent(const std::string& type, const std::string& key,
                                                const Json& value) {
    return [=](const Json& e) { return e["type"] == type && e.contains(key) && e[key] == value; };
}

// Events of one type that name this object ("activate", "deactivate", "animstate", "ui" ...).
inline std::vector<Json> eventsOn(const RunResult& r, const std::string& type, const std::string& object) {
    return r.events(type, "object", object);
}

// "timescale" events, their values in order.
inline std::vector<double> timeScales(const RunResult& r) {
    std::vector<double> out;
    for (const Json& e : r.events("timescale")) out.push_back(e["value"].get<double>());
    return out;
}

// Full-screen adverts that opened, by kind ("interstitial", "rewarded", "video"), in order.
inline std::vector<Json> advertsOpened(const RunResult& r) {
    std::vector<Json> out;
    for (const Json& e : r.events("advert", "event", "show"))
        if (e.value("opened", false)) out.push_back(e);
    return out;
}

inline std::vector<std::string> kindsOf(const std::vector<Json>& events) {
    std::vector<std::string> out;
    for (const Json& e : events) out.push_back(e["kind"].get<std::string>());
    return out;
}

inline std::vector<std::string> sceneNames(const RunResult& r) {
    std::vector<std::string> out;
    for (const Json& e : r.events("scene")) out.push_back(e["name"].get<std::string>());
    return out;
}

inline int64_t frameOf(const Json& e) { return e["frame"].get<int64_t>(); }
inline double timeOf(const Json& e) { return e["time"].get<double>(); }

inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace st::test
