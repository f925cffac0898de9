/*
 * Steers a test player through a level by writing input axes and one punch key, one decision per
 * call. Each call picks a target among the standing enemies, then takes the first rule that
 * applies: punch, back out of a jam, turn, or run. Every outcome goes through the same setter, so
 * input left from the previous frame is overwritten. Target, jam check and turn side persist
 * between calls and are timed on the unscaled clock.
 */
#include "LevelBot.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/EnemyScript.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace st::game::test {

namespace {

// Height is ignored, so a foe on a slope or step counts as near by its ground position alone.
float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Signed angle in degrees from the facing `forward` to the direction `to` on the ground;
// positive turns right (from +Z towards +X).
float angleTo(const Vec3& forward, const Vec3& to) {
    const float a = std::atan2(forward.x, forward.z), b = std::atan2(to.x, to.z);
    // The wrap keeps the turn on the short side: from 170 to -170 degrees the raw difference is
    // -340, which becomes 20, a small right turn.
    return wrapAngle180(glm::degrees(b - a));
}

}  // namespace

std::vector<GameObject*> LevelBot::standing() const {
    std::vector<GameObject*> out;
    for (EnemyScript* e : world_.findAllOfType<EnemyScript>())
        if (!e->death && e->Surrender.activeInHierarchy()) out.push_back(&e->gameObject());
    for (BruteEnemyScript* b : world_.findAllOfType<BruteEnemyScript>())
        if (!b->death && b->Surrender.activeInHierarchy()) out.push_back(&b->gameObject());
    return out;
}

Vec3 LevelBot::steerPoint(const Vec3& from, const Vec3& to) {
    auto* nav = world_.system<NavigationSystem>();
    const int type = nav ? nav->agentTypeIndex("Giant") : -1;
    NavMeshInstance* mesh = type >= 0 ? nav->meshFor(world_, type) : nullptr;
    // Without a usable mesh, or a path on it, the bot heads straight for the goal.
    if (!mesh || !mesh->valid()) return to;
    const Vec3 reach(4.0f, 6.0f, 4.0f);
    auto start = mesh->nearest(from, reach);
    auto end = mesh->nearest(to, Vec3(12.0f, 6.0f, 12.0f));
    if (!start || !end) return to;
    dtPolyRef polys[256];
    int count = 0;
    mesh->query()->findPath(start->poly, end->poly, &start->position.x, &end->position.x, mesh->filter(), polys, &count, 256);
    if (count == 0) return to;
    float corners[8 * 3];
    int n = 0;
    mesh->query()->findStraightPath(&start->position.x, &end->position.x, polys, count, corners, nullptr, nullptr, &n, 8);
    for (int i = 0; i < n; ++i) {
        const Vec3 c(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
        // The straight path begins at the start point itself, so corners within 3 units are
        // skipped; steering at one underfoot would give a meaningless angle.
        if (flatDistance(c, from) > 3.0f) return c;
    }
    return to;
}

void LevelBot::set(float h, float v, bool punch) {
    InputState& in = world_.input();
    in.setAxis("Horizontal", h);
    in.setAxis("Vertical", v);
    in.setKey("x", punch);
    punchesHeld += punch ? 1 : 0;
}

void LevelBot::drive() {
    GameObject* me = world_.findWithTag("Player");
    if (!me) return set(0, 0, false);
    const Transform& t = me->transform();
    const Vec3 pos = t.position();
    const Vec3 ahead = t.forward();
    const double now = world_.clock().unscaledTime;

    const std::vector<GameObject*> foes = standing();
    if (foes.empty()) return set(0, 0, false);
    // The remembered pointer is only compared here; it is dereferenced further down, once it is
    // known to be among the current foes.
    const bool targetStands = std::find(foes.begin(), foes.end(), target_) != foes.end();
    if (!targetStands || now >= retargetAt_) {
        float best = std::numeric_limits<float>::max();
        for (GameObject* f : foes)
            if (float d = flatDistance(f->transform().position(), pos); d < best) best = d, target_ = f;
        retargetAt_ = now + 1.5;
    }

    // Anyone in reach in front is punched first.
    for (GameObject* f : foes) {
        const Vec3 p = f->transform().position();
        const Vec3 d = p - pos;
        if (flatDistance(p, pos) < 6.5f && std::abs(angleTo(ahead, d)) < 28.0f) {
            note = "punching " + f->name();
            return set(0, 0, true);
        }
    }

    const Animator* anim = me->getComponent<Animator>();
    const bool running = anim && anim->currentStateName() == "Run";
    // Stuck against something while running: turn away for a moment.
    if (now - lastPlaceTime_ > 2.0) {
        if (running && flatDistance(pos, lastPlace_) < 1.5f) {
            unstuckUntil_ = now + 0.8;
            // The side flips with each jam: the first turns left (-1), the next right.
            unstuckTurn_ = -unstuckTurn_;
        }
        lastPlace_ = pos;
        lastPlaceTime_ = now;
    }
    if (now < unstuckUntil_) return set(unstuckTurn_, 1, false);

    const Vec3 goal = target_->transform().position();
    const Vec3 steer = flatDistance(goal, pos) < 8.0f ? goal : steerPoint(pos, goal);
    const float angle = angleTo(ahead, steer - pos);
    note = "after " + target_->name();
    if (std::abs(angle) > 30.0f) {
        // Turning on the spot needs the stick centred once after a run.
        if (running) return set(0, 0, false);
        // Beyond 30 degrees it turns without moving forward; within that it runs while steering in
        // proportion, so 15 degrees gives half stick.
        return set(angle > 0 ? 1.0f : -1.0f, 0, false);
    }
    set(std::clamp(angle / 30.0f, -1.0f, 1.0f), 1, false);
}

}  // namespace st::game::test
