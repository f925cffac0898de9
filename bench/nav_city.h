// The navigation benchmarks' district: 300 m x 300 m of ground with a 10 x 10 grid of buildings
// (16 to 22 m wide, 8 to 40 m tall) and streets 8 to 14 m wide between them.
#pragma once

#include "engine/core/World.h"
#include "engine/navigation/NavMeshSource.h"

#include <string>

namespace st::bench {

inline void buildCity(World& world) {
    GameObject& ground = world.createObject("Ground");
    ground.transform().setPosition(Vec3(150, -0.5f, 150));
    auto& g = ground.addComponent<NavMeshSource>();
    g.size = Vec3(300, 1, 300);
    for (int bx = 0; bx < 10; ++bx)
        for (int bz = 0; bz < 10; ++bz) {
            const int i = bx * 10 + bz;
            const float w = 16.0f + (i * 7 % 7);
            const float d = 16.0f + (i * 5 % 7);
            const float h = 8.0f + (i * 13 % 33);
            std::string name = std::to_string(i);
            name.insert(0, "Building");
            GameObject& b = world.createObject(name);
            b.transform().setPosition(Vec3(15.0f + bx * 30.0f, h * 0.5f, 15.0f + bz * 30.0f));
            b.transform().setEulerAngles(Vec3(0, (i % 3) * 4.0f, 0));
            auto& s = b.addComponent<NavMeshSource>();
            s.size = Vec3(w, h, d);
            s.obstacle = true;
        }
}

}  // namespace st::bench
