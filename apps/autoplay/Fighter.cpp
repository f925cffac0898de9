#include "apps/autoplay/Fighter.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/EnemyScript.h"
#include "game/level/PlayerScript.h"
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
constexpr float kBelowFeet = 1.5f;     // ...and no further below the giant's feet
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

// A foe this far above or below the giant stands on another level (a roof): no punch, disc or
// magic of the street reaches it.
constexpr float kOtherLevel = 6.0f;
// Something solid this low over a foe keeps the giant (9 m) from getting at it.
constexpr float kShelterHeight = 6.0f;
// The stand-off from a sheltered foe: beyond a gunman's 14 m, well within a disc's flight.
constexpr float kStandOff = 16.0f;
// The take-off spot for a roof: the giant (2.5 m round) against the wall.
constexpr float kTakeoffOut = 3.0f;
constexpr float kTakeoffInset = 4.0f;  // kept this far from the building's corners
constexpr float kComingClose = 12.0f; // a foe this near takes over from a sheltered one
constexpr float kAtSpot = 1.5f;        // arrived at a spot...
constexpr float kLeftSpot = 4.0f;      // ...until this far from it again
constexpr float kFacedWall = 6.0f;     // a jump for a roof goes this straight at the wall
constexpr float kFacedFoe = 3.0f;      // a throw from a stand-off this straight at the foe

// What stops a giant and a disc: buildings and decks (the default layer).
uint32_t solidLayers() { return (1u << LayerTable::kDefault); }

// The first solid (not a trigger volume) collider along the ray, if any.
const RaycastHit* firstSolid(const std::vector<RaycastHit>& hits) {
    const RaycastHit* best = nullptr;
    for (const RaycastHit& h : hits)
        if (h.collider && !h.collider->isTrigger() && (!best || h.distance < best->distance)) best = &h;
    return best;
}

std::vector<RaycastHit> castAll(World& world, const Vec3& from, const Vec3& dir, float length, uint32_t layers) {
    PhysicsSystem* physics = physicsOf(world);
    return physics ? physics->raycastAll(from, dir, length, layers) : std::vector<RaycastHit>{};
}

}  // namespace

bool Fighter::sheltered(World& world, const GameObject& foe) {
    const Vec3 head = foe.transform().position() + Vec3(0.0f, 2.0f, 0.0f);
    return firstSolid(castAll(world, head, Vec3(0.0f, 1.0f, 0.0f), kShelterHeight - 2.0f, solidLayers())) != nullptr;
}

std::optional<Fighter::Takeoff> Fighter::takeoffFor(World& world, const GameObject& foe) {
    const Vec3 p = foe.transform().position();
    const auto hits = castAll(world, p + Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 3.0f, solidLayers());
    const RaycastHit* hit = firstSolid(hits);
    const auto* box = hit ? dynamic_cast<const BoxCollider*>(hit->collider) : nullptr;
    if (!box) return std::nullopt;
    // Buildings stand square to the world's axes.
    const Transform& t = box->gameObject().transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 centre = t.position() + box->center() * scale;
    const Vec3 half = glm::abs(box->size() * scale) * 0.5f;
    const Vec3 lo = centre - half, hi = centre + half;
    // The side nearest the foe: west, east, south, north.
    const float toSide[4] = {p.x - lo.x, hi.x - p.x, p.z - lo.z, hi.z - p.z};
    const int side = static_cast<int>(std::min_element(toSide, toSide + 4) - toSide);
    // Along the wall, kept off the corners (the middle of a wall too short for that).
    auto along = [](float v, float a, float b) {
        return a + kTakeoffInset < b - kTakeoffInset ? std::clamp(v, a + kTakeoffInset, b - kTakeoffInset) : (a + b) * 0.5f;
    };
    Takeoff out;
    out.top = hi.y;
    switch (side) {
        case 0: out.spot = Vec3(lo.x - kTakeoffOut, lo.y, along(p.z, lo.z, hi.z)), out.facing = Vec3(1, 0, 0); break;
        case 1: out.spot = Vec3(hi.x + kTakeoffOut, lo.y, along(p.z, lo.z, hi.z)), out.facing = Vec3(-1, 0, 0); break;
        case 2: out.spot = Vec3(along(p.x, lo.x, hi.x), lo.y, lo.z - kTakeoffOut), out.facing = Vec3(0, 0, 1); break;
        default: out.spot = Vec3(along(p.x, lo.x, hi.x), lo.y, hi.z + kTakeoffOut), out.facing = Vec3(0, 0, -1); break;
    }
    return out;
}

std::optional<Vec3> Fighter::standOff(World& world, const GameObject& foe, const Vec3& from, float distance) {
    // The spot must be on the giant's walkable ground, where there is a mesh to say so.
    auto* nav = world.system<NavigationSystem>();
    const int type = nav ? nav->agentTypeIndex("Giant") : -1;
    NavMeshInstance* mesh = type >= 0 ? nav->meshFor(world, type) : nullptr;
    if (!mesh || !mesh->valid()) nav = nullptr;
    const Vec3 p = foe.transform().position();
    std::optional<Vec3> best;
    for (int k = 0; k < 8; ++k) {
        const float a = glm::radians(45.0f * static_cast<float>(k));
        const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
        // A disc flies level at 1.6 m: the way must be clear at that height, of parked cars too.
        const uint32_t blocking = solidLayers() | world.layers().mask({"Props"});
        if (firstSolid(castAll(world, p + Vec3(0.0f, 1.6f, 0.0f), dir, distance, blocking))) continue;
        const Vec3 spot = p + dir * distance;
        if (nav) {
            const auto onMesh = nav->nearestPoint(world, "Giant", spot, 2.0f);
            if (!onMesh || flatDistance(*onMesh, spot) > 2.0f) continue;
        }
        if (!best || flatDistance(spot, from) < flatDistance(*best, from)) best = spot;
    }
    return best;
}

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
        GameObject* nearest = foes.front();
        float best = flatDistance(nearest->transform().position(), pos);
        for (GameObject* f : foes)
            if (float d = flatDistance(f->transform().position(), pos); d < best) best = d, nearest = f;
        // A sheltered foe is kept until it falls (its stand-off takes a walk round), unless
        // another comes close.
        const bool keep = targetStands && best > kComingClose && sheltered(world_, *target_);
        if (!keep) target_ = nearest;
        retargetAt_ = now + 1.5;
    }

    // Discs are kept for the foes only a disc reaches: while no more than two throws are left for
    // each sheltered foe still standing, no other foe gets one. Out of discs, magic goes to them.
    const auto* giant = me.getComponent<game::PlayerScript>();
    const float discsLeft = giant ? giant->spinnerNumber : 0.0f;
    int shelteredStanding = 0;
    for (GameObject* f : foes)
        if (std::abs(f->transform().position().y - pos.y) <= kOtherLevel && sheltered(world_, *f)) ++shelteredStanding;
    const bool saving = shelteredStanding > 0 && discsLeft <= 2.0f * static_cast<float>(shelteredStanding);

    // Anyone in reach in front is punched first.
    int inLane = 0, close = 0, shelteredInLane = 0, shelteredClose = 0;
    for (GameObject* f : foes) {
        const Vec3 p = f->transform().position();
        if (std::abs(p.y - pos.y) > kOtherLevel) continue;
        const float d = flatDistance(p, pos);
        // The fists sweep from the giant's feet up: a foe lower than that is not in reach.
        if (d < kReach && std::abs(angleTo(ahead, p - pos)) < kReachAngle && p.y > pos.y - kBelowFeet)
            return {{0, 0}, true, false, false, "punching " + f->name()};
        const Vec3 off = p - pos;
        const float along = off.x * ahead.x + off.z * ahead.z;
        const float across = std::abs(off.x * ahead.z - off.z * ahead.x);
        // One sheltered is thrown at only from its stand-off, where the way under the deck is clear.
        const bool underCover = shelteredStanding > 0 && sheltered(world_, *f);
        // (and not while a cut's slow motion still carries the last throw).
        const bool fromStandOff = underCover && f == target_ && atSpot_ && world_.timeScale() > 0.99f;
        if (along > kReach && along < kDiscFlight && across < kLaneHalfWidth) {
            ++inLane;
            // A gunman keeps its distance and shoots: a disc reaches where a punch does not.
            // So does one sheltered where the giant cannot get at it.
            const auto* soldier = f->getComponent<game::EnemyScript>();
            if ((soldier && soldier->shootSpeed > 0.0f && along > 10.0f && !underCover) || fromStandOff) inLane += kDiscGroup;
            if (fromStandOff) ++shelteredInLane;
        }
        // Magic is for crowds in the open: the sheltered get discs while there are any.
        if (d < kClusterRadius) {
            if (!underCover || discsLeft <= 0.0f) ++close;
            if (underCover) ++shelteredClose;
        }
    }
    // Up on a roof the fists are quicker: a throw there only stops the run at the snipers.
    const bool onRoof = pos.y > kOtherLevel;
    const bool disc = !onRoof && (saving ? shelteredInLane > 0 : inLane >= kDiscGroup);
    const bool magic = close >= kCluster || (shelteredClose > 0 && discsLeft <= 0.0f);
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
    bool chasing = false;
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
        chasing = true;
    }
    // A foe high above is reached by flight from the foot of its building; one sheltered is
    // fought from a stand-off. Either way the bot goes to a spot and faces a way there.
    std::optional<Takeoff> takeoff;
    std::optional<Vec3> faceAt;
    if (chasing) {
        if (goal.y - pos.y > kOtherLevel) {
            takeoff = takeoffFor(world_, *target_);
            if (takeoff) goal = takeoff->spot, note = "to the foot of " + target_->name() + "'s roof";
        } else if (sheltered(world_, *target_)) {
            if (standOffFor_ != target_) {
                standOffFor_ = target_;
                standOffSpot_ = standOff(world_, *target_, pos, kStandOff);
            }
            if (standOffSpot_) faceAt = goal, goal = *standOffSpot_, note = "standing off from " + target_->name();
        }
    }
    if (takeoff || faceAt) {
        const float away = flatDistance(goal, pos);
        if (spotGoal_ != goal) spotGoal_ = goal, atSpot_ = false;
        atSpot_ = away < (atSpot_ ? kLeftSpot : kAtSpot);
        if (atSpot_) {
            const Vec3 way = takeoff ? takeoff->facing : *faceAt - pos;
            const float off = angleTo(ahead, way);
            if (std::abs(off) > (takeoff ? kFacedWall : kFacedFoe)) {
                if (running) return withAbilities({{0, 0}, false, false, false, note});
                return withAbilities({{off > 0 ? 1.0f : -1.0f, 0}, false, false, false, note});
            }
            if (!takeoff) return withAbilities({{0, 0}, false, false, false, note});
            FightMove jump{{0, 0}, false, false, false, "jumping for " + target_->name() + "'s roof"};
            jump.jump = !running;
            jump.roofTop = takeoff->top;
            return jump;
        }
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
