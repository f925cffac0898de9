// A plain player for the tests: before each frame it works the stick and the punch key as a
// player would with the giant form, running along the giant's path-finding mesh to the nearest
// enemy still standing, turning to face it and punching once it is in reach. It shows that a
// level can be won in its time; it does not switch forms, jump or fly.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace st::game::test {

class LevelBot {
public:
    explicit LevelBot(World& world) : world_(world) {}

    // Sets this frame's input: call it before World::frame.
    void drive();
    // Enemies still standing (their marker active).
    std::vector<GameObject*> standing() const;

    int punchesHeld = 0;  // frames with the punch key down
    std::string note;     // what it did last, for a test's message

private:
    Vec3 steerPoint(const Vec3& from, const Vec3& to);
    void set(float h, float v, bool punch);

    World& world_;
    GameObject* target_ = nullptr;
    double retargetAt_ = 0.0;
    Vec3 lastPlace_{0.0f};
    double lastPlaceTime_ = 0.0;
    double unstuckUntil_ = -1.0;
    float unstuckTurn_ = 1.0f;
};

}  // namespace st::game::test
