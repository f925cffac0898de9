// The fixed physics scene of the step benchmark (../shared/bench/physics_layout.csv beside the
// repository): 200 dynamic boxes, some stacked, some pushed back and forth, and 400 trigger boxes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct LayoutRow {
    bool trigger = false;  // an "area" row
    std::string group;
    float size[3] = {1, 1, 1};
    float pos[3] = {0, 0, 0};
    float yaw = 0;
    float push[2] = {0, 0};
    bool pushed() const { return group == "pushed"; }
};

struct Layout {
    static constexpr float kGravity = -9.81f;
    static constexpr float kStep = 0.02f;
    static constexpr float kBoxMass = 10.0f;
    static constexpr float kPushForce = 30.0f;
    static constexpr int kReverseEvery = 150;
    static constexpr int kWarmUpSteps = 250;
    static constexpr int kTimedSteps = 2000;
    std::vector<LayoutRow> rows;
};

inline std::string layoutPath() { return std::string(STOMPTOWN_SOURCE_DIR) + "/../shared/bench/physics_layout.csv"; }

// Reads the layout, or stops the program with a clear message when the file is missing.
inline Layout loadLayout() {
    const std::string path = layoutPath();
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "physics_step: cannot open the benchmark layout %s\n"
                             "(the shared folder must sit beside the repository)\n", path.c_str());
        std::exit(2);
    }
    Layout layout;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::stringstream ss(line);
        std::string cell[12];
        for (auto& c : cell) std::getline(ss, c, ',');
        LayoutRow r;
        r.trigger = cell[0] == "area";
        r.group = cell[2];
        for (int i = 0; i < 3; ++i) r.size[i] = std::stof(cell[3 + i]);
        for (int i = 0; i < 3; ++i) r.pos[i] = std::stof(cell[6 + i]);
        r.yaw = std::stof(cell[9]);
        r.push[0] = std::stof(cell[10]);
        r.push[1] = std::stof(cell[11]);
        layout.rows.push_back(r);
    }
    return layout;
}

}  // namespace bench
