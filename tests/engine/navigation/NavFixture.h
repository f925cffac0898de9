// A small walled yard for navigation tests: a 40 m x 40 m ground box with its top at y = 0, an
// isolated navmesh cache directory per test, and helpers to add walls and agents.
#pragma once

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace st::test {

// Under the build tree, so that test runs of other clones on the same machine never share it.
inline std::filesystem::path freshCacheDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::path(STOMPTOWN_BINARY_DIR) / "test-scratch/nav" / name;
    std::filesystem::remove_all(dir);
    return dir;
}

// Builds the yard's sources into any world (the cache tests make several worlds).
inline GameObject& addBox(World& w, const std::string& name, const Vec3& pos, const Vec3& size, bool obstacle) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(pos);
    auto& s = o.addComponent<NavMeshSource>();
    s.size = size;
    s.obstacle = obstacle;
    return o;
}

inline void addGround(World& w, float half = 20.0f) {
    addBox(w, "Ground", Vec3(0, -0.5f, 0), Vec3(half * 2, 1, half * 2), false);
}

class NavYard : public ::testing::Test {
protected:
    void SetUp() override {
        installNavigation(t.world);
        nav().cache().setDirectory(cacheDir);
        addGround(t.world);
    }
    NavigationSystem& nav() { return *t.world.system<NavigationSystem>(); }
    GameObject& wall(const Vec3& pos, const Vec3& size) { return addBox(t.world, "Wall", pos, size, true); }
    NavMeshAgent& agent(const std::string& name, const Vec3& pos) {
        GameObject& o = t.world.createObject(name);
        o.transform().setPosition(pos);
        auto& a = o.addComponent<NavMeshAgent>();
        a.radius = 0.4f;
        a.speed = 4.0f;
        a.acceleration = 20.0f;
        return a;
    }

    std::filesystem::path cacheDir = freshCacheDir();
    TestWorld t;
};

}  // namespace st::test
