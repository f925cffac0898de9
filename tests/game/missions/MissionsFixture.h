// Small mission scenes built in code: a complete engine (Host) with every game type, the trace
// kept in memory, and helpers for boxes, trigger volumes and moving bodies.
#pragma once

#include "engine/host/Host.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/GameTypes.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace st::game::test {

struct MissionsWorld {
    Host host{[] {
        HostOptions o;
        o.registerTypes = [](TypeRegistry& t) { registerGameTypes(t); };
        return o;
    }()};
    World& world = host.world();
    st::test::TraceLog trace{world};

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // Runs frames until the game clock has passed `t` seconds more.
    void seconds(double t, float dt = 1.0f / 60.0f) {
        const double end = world.time() + t - 1e-9;
        while (world.time() < end) world.frame(dt);
    }
    // Runs frames until the game clock reaches `t`.
    void until(double t, float dt = 1.0f / 60.0f) {
        while (world.time() < t - 1e-9) world.frame(dt);
    }

    GameObject& object(const std::string& name, bool active = true, const std::string& tag = "Untagged") {
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.setActive(active);
        return o;
    }
    // A box collider (a trigger volume when `trigger`).
    GameObject& box(const std::string& name, const Vec3& at, const Vec3& size, bool trigger,
                    const std::string& tag = "Untagged") {
        GameObject& o = object(name, true, tag);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    // A kinematic body moved by code (a bus, a player standing in for the real form).
    GameObject& mover(const std::string& name, const Vec3& at, const Vec3& size, const std::string& tag) {
        GameObject& o = box(name, at, size, false, tag);
        auto& b = o.addComponent<RigidBody>();
        b.setKinematic(true);
        b.setUseGravity(false);
        return o;
    }

    // The debug-log lines written so far.
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        for (const Json& e : trace.of("log")) out.push_back(e["text"].get<std::string>());
        return out;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const Json& e : trace.of("error")) out.push_back(e["text"].get<std::string>());
        return out;
    }
};

}  // namespace st::game::test
