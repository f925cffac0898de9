/*
 * Turns the command line into an Options value in one pass, then checks the combinations that
 * cannot go together. Number parsing goes through three helpers that report failure by returning
 * false and let no exception out, so the parser can word its own message for each option. The
 * first problem ends the parse with an empty result and one line in `error`.
 */
#include "Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace st::app {

// The text is a string literal, so the pointer stays valid for the whole run and must not be
// freed. The defaults it quotes, such as 60 frames per second, seed 1 and 1280x720, repeat the
// initial values in Options and have to change with them.
const char* usageText() {
    return "usage: stomptown [--headless] [--scene NAME] [--frames N | --seconds S] [--fps F] [--seed N]\n"
           "                 [--input FILE] [--trace FILE|-] [--data-dir DIR] [--content DIR] [--dev]\n"
           "                 [--fullscreen] [--size WxH] [--screenshot FILE] [--record FILE] [--stats]\n"
           "                 [--no-audio] [--autoplay] [--check-scenes] [--bake-navmesh] [--help] [--version]\n"
           "  --headless      run without a window at a fixed frame time of 1/F seconds\n"
           "  --scene NAME    start in this scene of the build list (default: the first)\n"
           "  --frames N      stop after N frames; --seconds S: after S seconds of real time\n"
           "  --fps F         headless frames per second (default 60)\n"
           "  --seed N        seed of the shared random generator (default 1)\n"
           "  --input FILE    timed input commands, one a line (the format is in README.md)\n"
           "  --trace FILE    write the run's trace as JSON lines to FILE, or to standard output with -\n"
           "  --data-dir DIR  where the settings store lives (default $XDG_DATA_HOME/stomptown)\n"
           "  --content DIR   scenes, templates and other game data (default: the built-in content)\n"
           "  --dev           a development build: behaviours may show developer aids\n"
           "  --fullscreen    open the window fullscreen (F11 switches)\n"
           "  --size WxH      the window's size (default 1280x720)\n"
           "  --screenshot F  render --frames frames (default 3) at 1/F seconds each, save them as a PNG, exit\n"
           "  --record FILE   write the session's input as a script that --headless --input replays\n"
           "  --stats         print the mean frame time and the draw calls a frame (mean and most) at the end\n"
           "  --no-audio      do not open the audio device\n"
           "  --autoplay      the bot plays from the first scene (or --scene) through one level, taps NEXT\n"
           "                  LEVEL after a win and prints the outcome; exit status 1 when it lost the level,\n"
           "                  5 when it played no level to its end\n"
           "  --check-scenes  load every scene and template of the content and report their problems\n"
           "  --bake-navmesh  build every level's path-finding meshes into the cache beside the program\n";
}

namespace {

// stoll stops at the first character that is no digit, so `used` is compared with the full length:
// "12x" gives 12 with used 2 of 3 and is refused. Text without a number and values out of range
// throw, which ends as false. `out` is written only on success; negative numbers pass, so callers
// check the range.
bool toInt(std::string_view s, int64_t& out) {
    try {
        size_t used = 0;
        const long long v = std::stoll(std::string(s), &used);
        if (used != s.size()) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Only digits are let through, because strtoull would accept a minus sign and wrap the value
// round. The largest 64-bit number has 20 digits, so longer text is refused, leading zeros
// included.
bool toUnsigned(std::string_view s, uint64_t& out) {
    if (s.empty() || s.size() > 20 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Twenty digits can still be too many, as in 99999999999999999999. strtoull then returns the
    // largest value, which is also a valid seed, so only ERANGE tells the two apart; errno is
    // cleared first because a successful call leaves an old value standing.
    errno = 0;
    const unsigned long long v = std::strtoull(std::string(s).c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

// stod also reads "inf" and "nan", which isfinite turns away; exponents such as "1e3" are
// accepted. `out` may have been written even when the result is false, so it counts only after a
// true.
bool toDouble(std::string_view s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(std::string(s), &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

// Starts at 1 to skip the program's name. Options may come in any order, and when one is repeated
// the later value replaces the earlier. `error` is left alone on success.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Captures `i` by reference, so taking a value also moves the loop past it. The next
        // argument is taken as it stands, even when it starts with a dash, which is how "--trace
        // -" works.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--check-scenes") {
            o.checkScenes = true;
        } else if (a == "--bake-navmesh") {
            o.bakeNavmesh = true;
        } else if (a == "--help" || a == "-h") {
            // Does not end the parse: a bad option further on still makes the whole call fail.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            o.scene = v;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v)) return std::nullopt;
            // n is read only once toInt has succeeded, as it has no value before. Zero is allowed
            // and gives a headless run that steps no frame.
            if (!toInt(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            // Up to a year of game time: more cannot be counted in frames.
            if (!toDouble(v, s) || s < 0 || s > 31536000.0) {
                error = "--seconds needs a number of seconds up to 31536000, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--fps") {
            double f;
            if (!value(v)) return std::nullopt;
            // The lower bound also keeps the headless frame time, 1 / fps, finite: it ranges from
            // 1 s down to 0.001 s.
            if (!toDouble(v, f) || f < 1 || f > 1000) {
                error = "--fps needs a number from 1 to 1000, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.fps = f;
        } else if (a == "--seed") {
            uint64_t n;
            if (!value(v)) return std::nullopt;
            if (!toUnsigned(v, n)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--input") {
            if (!value(v)) return std::nullopt;
            o.inputFile = v;
        } else if (a == "--trace") {
            if (!value(v)) return std::nullopt;
            o.traceFile = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--content") {
            if (!value(v)) return std::nullopt;
            o.contentDir = v;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--no-audio") {
            o.audio = false;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            int64_t w = 0, h = 0;
            // For "1280x720" the x is at 4, giving "1280" and "720"; "1280x720x2" fails because
            // "720x2" is not all number. The npos test must come first, since the substr calls
            // rely on a real position. The bounds are checked before the casts below, so the
            // values fit an int.
            if (x == std::string_view::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 160 ||
                h < 120 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels, such as 1280x720, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshotFile = v;
        } else if (a == "--record") {
            if (!value(v)) return std::nullopt;
            o.recordFile = v;
        } else {
            error = "unknown option '" + std::string(a) + "' (try --help)";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the order of the options does not matter. Both are optionals,
    // so an explicit 0 still counts as given.
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    if (o.headless && (!o.screenshotFile.empty() || !o.recordFile.empty() || o.fullscreen)) {
        error = "--screenshot, --record and --fullscreen need the window (leave out --headless)";
        return std::nullopt;
    }
    if (o.autoplay && !o.inputFile.empty()) {
        error = "give --autoplay or --input, not both";
        return std::nullopt;
    }
    return o;
}

}  // namespace st::app
