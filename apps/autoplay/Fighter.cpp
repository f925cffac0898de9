#include "apps/autoplay/Fighter.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/EnemyScript.h"
#include "game/missions/Bombardment.h"
#include "game/missions/BusParking.h"
#include "game/missions/MissionPointScript.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace st::autoplay {

namespace {

float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Signed angle in degrees from the facing `forward` to the direction `to` on the ground;
// positive turns right (from +Z towards +X).
float angleTo(const Vec3& forward, const Vec3& to) {
    const float a = std::atan2(forward.x, forward.z), b = std::atan2(to.x, to.z);
    return wrapAngle180(glm::degrees(b - a));
}

constexpr float kReach = 6.5f;         // a punch lands this far in front...
constexpr float kReachAngle = 28.0f;   // ...within this angle of the facing
constexpr float kTurnOnSpot = 30.0f;   // further off than this, stop and turn...
constexpr float kTurnedEnough = 10.0f; // ...until within this: a turn ends by angle, not by frame
constexpr float kStraightRun = 8.0f;   // closer than this, head straight for the foe
// A disc flies straight along the facing from spawn points 2.2 m either side: a foe in that
// lane, beyond punching reach and within its flight, is in its way.
constexpr float kLaneHalfWidth = 4.0f;
constexpr float kDiscFlight = 40.0f;
constexpr int kDiscGroup = 2;
// The shock wave spreads 30 m round the giant: worth it once two foes are inside it.
constexpr float kClusterRadius = 30.0f;
constexpr int kCluster = 2;
// A foe this close is fought before the bus is led on.
constexpr float kEngage = 24.0f;
// The bus keeps 9 m behind: led this far past a stop, it stops inside the stop.
constexpr float kLeadPast = 12.0f;
constexpr float kAtLead = 3.0f;

}  // namespace

std::vector<GameObject*> Fighter::standing(World& world) {
    std::vector<GameObject*> out;
    for (game::EnemyScript* e : world.allOfType<game::EnemyScript>())
        if (!e->death && e->Surrender.activeInHierarchy()) out.push_back(&e->gameObject());
    for (game::BruteEnemyScript* b : world.allOfType<game::BruteEnemyScript>())
        if (!b->death && b->Surrender.activeInHierarchy()) out.push_back(&b->gameObject());
    return out;
}

GameObject* Fighter::pendingMissionPoint(World& world, const Vec3& from) {
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (game::MissionPoint* p : world.findAllOfType<game::MissionPoint>()) {
        // Walked into already: its camera cut runs, or its enemies are awake.
        if (!p->isActiveAndEnabled() || p->Check || p->npcCam.activeInHierarchy()) continue;
        if (float d = flatDistance(p->transform().position(), from); d < best) best = d, nearest = &p->gameObject();
    }
    return nearest;
}

std::optional<Vec3> Fighter::busLead(World& world) {
    for (game::busparking* stop : world.allOfType<game::busparking>()) {
        if (!stop->isActiveAndEnabled() || stop->stopIndex() >= static_cast<int>(stop->points.size())) continue;
        const GameObject* point = stop->points[static_cast<size_t>(stop->stopIndex())].get();
        const auto& buses = world.allOfType<game::CubeFollow>();
        if (!point || buses.empty()) continue;
        const Vec3 at = point->transform().position();
        const Vec3 bus = buses.front()->transform().position();
        Vec2 way(at.x - bus.x, at.z - bus.z);
        const float length = glm::length(way);
        if (length < 0.5f) return at;
        way /= length;
        return at + Vec3(way.x, 0.0f, way.y) * kLeadPast;
    }
    return std::nullopt;
}

Vec3 Fighter::steerPoint(const Vec3& from, const Vec3& to) const {
    auto* nav = world_.system<NavigationSystem>();
    const int type = nav ? nav->agentTypeIndex("Giant") : -1;
    NavMeshInstance* mesh = type >= 0 ? nav->meshFor(world_, type) : nullptr;
    if (!mesh || !mesh->valid()) return to;
    const auto start = mesh->nearest(from, Vec3(4.0f, 6.0f, 4.0f));
    const auto end = mesh->nearest(to, Vec3(12.0f, 6.0f, 12.0f));
    if (!start || !end) return to;
    for (const Vec3& c : mesh->pathCorners(*start, *end, 8))
        if (flatDistance(c, from) > 3.0f) return c;
    return to;
}

FightMove Fighter::next(const GameObject& me, bool running) {
    const Transform& t = me.transform();
    const Vec3 pos = t.position();
    const Vec3 ahead = t.forward();
    const double now = world_.clock().unscaledTime;

    const std::vector<GameObject*> foes = standing(world_);
    GameObject* point = pendingMissionPoint(world_, pos);
    const std::optional<Vec3> lead = busLead(world_);
    if (foes.empty() && !point && !lead) return {{0, 0}, false, false, false, "nobody left"};
    if (foes.empty()) target_ = nullptr;
    const bool targetStands = std::find(foes.begin(), foes.end(), target_) != foes.end();
    if (!foes.empty() && (!targetStands || now >= retargetAt_)) {
        // The first foe stands in when no distance compares (foes placed absurdly far away).
        target_ = foes.front();
        float best = flatDistance(target_->transform().position(), pos);
        for (GameObject* f : foes)
            if (float d = flatDistance(f->transform().position(), pos); d < best) best = d, target_ = f;
        retargetAt_ = now + 1.5;
    }

    // Anyone in reach in front is punched first.
    int inLane = 0, close = 0;
    for (GameObject* f : foes) {
        const Vec3 p = f->transform().position();
        const float d = flatDistance(p, pos);
        if (d < kReach && std::abs(angleTo(ahead, p - pos)) < kReachAngle) return {{0, 0}, true, false, false, "punching " + f->name()};
        const Vec3 off = p - pos;
        const float along = off.x * ahead.x + off.z * ahead.z;
        const float across = std::abs(off.x * ahead.z - off.z * ahead.x);
        if (along > kReach && along < kDiscFlight && across < kLaneHalfWidth) {
            ++inLane;
            // A gunman keeps its distance and shoots: a disc reaches where a punch does not.
            const auto* soldier = f->getComponent<game::EnemyScript>();
            if (soldier && soldier->shootSpeed > 0.0f && along > 10.0f) inLane += kDiscGroup;
        }
        if (d < kClusterRadius) ++close;
    }
    const bool disc = inLane >= kDiscGroup;
    const bool magic = close >= kCluster;
    auto withAbilities = [&](FightMove m) {
        m.disc = disc;
        m.magic = magic;
        return m;
    };

    // Stuck against something while running: turn away for a moment.
    if (now - lastPlaceTime_ > 2.0) {
        if (running && flatDistance(pos, lastPlace_) < 1.5f) {
            unstuckUntil_ = now + 0.8;
            unstuckTurn_ = -unstuckTurn_;
        }
        lastPlace_ = pos;
        lastPlaceTime_ = now;
    }
    if (now < unstuckUntil_) return withAbilities({{unstuckTurn_, 1}, false, false, false, "unsticking"});

    // A mission point not yet walked into comes before any foe out of reach: its squad sleeps
    // until then. The bus's next stop comes before a foe that is not close.
    Vec3 goal;
    std::string note;
    const bool foeClose = target_ && flatDistance(target_->transform().position(), pos) < kEngage;
    if (point) {
        goal = point->transform().position();
        note = "to " + point->name();
    } else if (lead && !foeClose) {
        goal = *lead;
        note = "leading the bus";
        if (flatDistance(goal, pos) < kAtLead) return withAbilities({{0, 0}, false, false, false, "waiting for the bus"});
    } else {
        goal = target_->transform().position();
        note = "after " + target_->name();
    }
    const Vec3 steer = flatDistance(goal, pos) < kStraightRun ? goal : steerPoint(pos, goal);
    const float angle = angleTo(ahead, steer - pos);
    if (std::abs(angle) > (turning_ ? kTurnedEnough : kTurnOnSpot)) {
        turning_ = true;
        // Turning on the spot needs the stick centred once after a run.
        if (running) return withAbilities({{0, 0}, false, false, false, note});
        return withAbilities({{angle > 0 ? 1.0f : -1.0f, 0}, false, false, false, note});
    }
    turning_ = false;
    return withAbilities({{std::clamp(angle / kTurnOnSpot, -1.0f, 1.0f), 1}, false, false, false, note});
}

}  // namespace st::autoplay
