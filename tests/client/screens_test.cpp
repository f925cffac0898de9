// Screenshots of the game's screens as a player meets them: the main menu, the level selection,
// the loading screen on the way into Level1, and a fight in Level1 played by the bot. Each must
// be a picture, not a blank or a single flat colour.
#include "ProgramRun.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace st::test {
namespace {

struct Variety {
    double largestShare = 1.0;  // of the most common colour (16 levels a channel)
    int colours = 0;            // colours covering at least 0.1 % of the picture
    double lightSpread = 0.0;   // standard deviation of the brightness, 0..255
};

Variety varietyOf(const Png& png) {
    std::map<int, int> counts;
    double sum = 0, sum2 = 0;
    const int n = png.w * png.h;
    for (int y = 0; y < png.h; ++y)
        for (int x = 0; x < png.w; ++x) {
            const unsigned char* p = png.at(x, y);
            ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
            const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            sum += l, sum2 += l * l;
        }
    Variety v;
    int largest = 0;
    for (const auto& [colour, count] : counts) {
        largest = std::max(largest, count);
        if (count * 1000 >= n) ++v.colours;
    }
    v.largestShare = n ? static_cast<double>(largest) / n : 1.0;
    const double mean = n ? sum / n : 0.0;
    v.lightSpread = n ? std::sqrt(std::max(0.0, sum2 / n - mean * mean)) : 0.0;
    return v;
}

using Screens = ProgramTest;

TEST_F(Screens, EveryScreenOnTheRoadToAFightIsAPicture) {
    // The loading screen is a bar and two lines on a plain ground; the others are full pictures.
    struct Shot {
        const char* name;
        std::vector<std::string> args;
        double largestShare;  // at most
        int colours;          // at least
        int status = 0;       // the bot's runs stop before a level ends: 5
    };
    const std::vector<Shot> shots = {
        {"main-menu", {"--frames", "30"}, 0.6, 12},
        {"level-selection", {"--scene", "Level_selection", "--frames", "30"}, 0.6, 8},
        // The bot taps PLAY, Level1 and GO within two seconds; the loading screen stands for five.
        {"loading", {"--autoplay", "--frames", "280"}, 0.97, 3, 5},
        {"level1-fight", {"--autoplay", "--scene", "Level1", "--frames", "2400"}, 0.6, 12, 5},
    };
    for (const Shot& s : shots) {
        const auto file = dir / (std::string(s.name) + ".png");
        std::vector<std::string> args = s.args;
        args.insert(args.end(), {"--screenshot", file.string()});
        std::filesystem::create_directories(dir / s.name);
        const ProgramRun r = stomptown(args, dir / s.name);
        ASSERT_EQ(r.status, s.status) << s.name << ": " << r.err;
        const Png png(file);
        ASSERT_EQ(png.w, 1280) << s.name;
        ASSERT_EQ(png.h, 720) << s.name;
        const Variety v = varietyOf(png);
        EXPECT_LT(v.largestShare, s.largestShare) << s.name << ": mostly one colour";
        EXPECT_GE(v.colours, s.colours) << s.name;
        EXPECT_GT(v.lightSpread, 10.0) << s.name;
        // Kept for a person to look at when asked for.
        if (const char* keep = std::getenv("STOMPTOWN_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

// The share two pictures have in common, 0..1: the overlap of their histograms of coarse
// colours (8 levels a channel).
double sharedColours(const Png& a, const Png& b) {
    auto histogram = [](const Png& p) {
        std::vector<double> h(512, 0.0);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const unsigned char* c = p.at(x, y);
                h[static_cast<size_t>((c[0] >> 5) << 6 | (c[1] >> 5) << 3 | (c[2] >> 5))] += 1.0;
            }
        for (double& v : h) v /= std::max(1, p.w * p.h);
        return h;
    };
    const auto ha = histogram(a), hb = histogram(b);
    double shared = 0;
    for (size_t i = 0; i < ha.size(); ++i) shared += std::min(ha[i], hb[i]);
    return shared;
}

// Every level in a fight, played by the bot: each a picture of many colours, none mostly one,
// and no two levels in the same colours (each district has its own look and time of day).
TEST_F(Screens, EveryLevelsFightLooksLikeNoOther) {
    constexpr int kLevels = 10;
    std::vector<std::future<ProgramRun>> runs;
    for (int l = 1; l <= kLevels; ++l) {
        const std::string name = "Level" + std::to_string(l);
        std::filesystem::create_directories(dir / name);
        runs.push_back(std::async(std::launch::async, [this, name] {
            return stomptown({"--autoplay", "--scene", name, "--frames", "600", "--screenshot", (dir / (name + ".png")).string()},
                             dir / name);
        }));
    }
    std::vector<Png> shots;
    for (int l = 1; l <= kLevels; ++l) {
        const ProgramRun r = runs[static_cast<size_t>(l - 1)].get();
        ASSERT_EQ(r.status, 5) << "Level" << l << ": " << r.err;  // the bot stops before the level ends
        shots.emplace_back(dir / ("Level" + std::to_string(l) + ".png"));
        ASSERT_EQ(shots.back().w, 1280);
        const Variety v = varietyOf(shots.back());
        EXPECT_LT(v.largestShare, 0.5) << "Level" << l << ": mostly one colour";
        EXPECT_GE(v.colours, 12) << "Level" << l;
        if (const char* keep = std::getenv("STOMPTOWN_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(dir / ("Level" + std::to_string(l) + ".png"),
                                       std::filesystem::path(keep) / ("fight-Level" + std::to_string(l) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    for (int a = 0; a < kLevels; ++a)
        for (int b = a + 1; b < kLevels; ++b) {
            const double shared = sharedColours(shots[static_cast<size_t>(a)], shots[static_cast<size_t>(b)]);
            std::printf("Level%d/Level%d %.2f\n", a + 1, b + 1, shared);
            EXPECT_LT(shared, 0.6) << "Level" << a + 1 << " and Level" << b + 1 << " show the same colours";
        }
}

}  // namespace
}  // namespace st::test
