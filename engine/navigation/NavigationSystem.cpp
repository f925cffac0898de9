#include "engine/navigation/NavigationSystem.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSource.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace st {

namespace {

// Closer than this to its destination an agent with no stopping distance has arrived.
constexpr float kArriveDistance = 0.05f;
// A destination that moves less than this from the last searched one only drags the end of the
// current path along; farther, the path is searched again.
constexpr float kAdjustRange = 1.0f;
// A destination moved by less than this is the same destination.
constexpr float kSameTarget = 0.01f;

Vec3 toVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

Vec3 placementExtents(const NavAgentType& t) {
    const float across = std::max(2.0f, t.radius * 2.0f);
    return Vec3(across, std::max(2.0f, t.height), across);
}

dtCrowdAgentParams crowdParams(NavMeshAgent& a) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 1;
    p.separationWeight = 2.0f;
    p.queryFilterType = 0;
    p.userData = &a;
    return p;
}

bool isPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Length of the crowd's corner list from the agent, or -1 when the list does not reach the end.
float cornerDistance(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) return glm::length(toVec(ag.npos) - toVec(ag.corridor.getTarget()));
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.0f;
    float d = 0.0f;
    Vec3 from = toVec(ag.npos);
    for (int i = 0; i < ag.ncorners; ++i) {
        Vec3 c = toVec(&ag.cornerVerts[3 * i]);
        d += glm::length(c - from);
        from = c;
    }
    return d;
}

}  // namespace

std::filesystem::path defaultNavMeshCacheDirectory() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path() / "navmesh-cache";
    return std::filesystem::temp_directory_path(ec) / "stomptown-navmesh-cache";
}

NavigationSystem::NavigationSystem(std::filesystem::path cacheDirectory)
    : types_(defaultNavAgentTypes()), cache_(std::move(cacheDirectory)) {}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->registered_ = -1;
        a->slot_ = -1;
    }
}

int NavigationSystem::agentTypeIndex(std::string_view name) const {
    for (size_t i = 0; i < types_.size(); ++i)
        if (types_[i].name == name) return static_cast<int>(i);
    return -1;
}

NavInputGeometry NavigationSystem::collectGeometry(World& world) {
    NavInputGeometry g;
    for (NavMeshSource* s : world.findAllOfType<NavMeshSource>())
        if (s->isActiveAndEnabled() && !s->appendTo(g))
            world.log().debugError("NavMeshSource on " + s->gameObject().path() +
                                   " uses its collider, but the object has no box, mesh or heightfield collider");
    return g;
}

void NavigationSystem::refreshInput(World& world) {
    geometry_ = collectGeometry(world);
    sourcesDirty_ = false;
    slots_.resize(types_.size());
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].failed && slots_[i].failedKey != geometry_.key(types_[i])) slots_[i].failed = false;
}

void NavigationSystem::sourcesChanged() {
    // Once a mesh is in use the scene's input stands until the scene changes: a source that
    // goes later (a wall knocked down) must not start a build on the main loop.
    if (!inputFrozen_) sourcesDirty_ = true;
}

NavMeshInstance* NavigationSystem::meshFor(World& world, int typeIndex) {
    if (sourcesDirty_) refreshInput(world);
    if (typeIndex < 0 || typeIndex >= static_cast<int>(types_.size())) return nullptr;
    slots_.resize(types_.size());
    TypeSlot& s = slots_[typeIndex];
    if (s.mesh) return s.mesh.get();
    const NavAgentType& type = types_[typeIndex];
    const uint64_t key = geometry_.key(type);
    if (s.failed && s.failedKey == key) return nullptr;

    NavMeshBytes bytes;
    if (auto hit = cache_.find(key)) {
        bytes = hit->data;
        ++(hit->source == NavMeshCache::Source::Memory ? stats_.memoryLoads : stats_.diskLoads);
    } else {
        NavMeshBuildResult built = buildNavMeshData(geometry_, type);
        if (!built.ok) {
            s.failed = true;
            s.failedKey = key;
            world.log().debugError("navigation mesh for " + type.name + ": " + built.error);
            return nullptr;
        }
        ++stats_.builds;
        std::string error;
        const bool saved = cache_.store(key, std::move(built.data), &error);
        // Build times vary from run to run, so they go to standard error, not the trace.
        std::fprintf(stderr, "navmesh: built the %s mesh (%d polygons) in %.3f s%s%s\n", type.name.c_str(),
                     built.polygonCount, built.seconds, saved ? "" : "; not saved: ", saved ? "" : error.c_str());
        bytes = cache_.find(key)->data;
    }
    auto mesh = std::make_unique<NavMeshInstance>(type, key, bytes);
    if (!mesh->valid()) {
        s.failed = true;
        s.failedKey = key;
        world.log().debugError("navigation mesh for " + type.name + ": cached data is unusable");
        return nullptr;
    }
    s.mesh = std::move(mesh);
    inputFrozen_ = true;
    return s.mesh.get();
}

std::optional<Vec3> NavigationSystem::nearestPoint(World& world, std::string_view agentType, const Vec3& p,
                                                   float reach) {
    NavMeshInstance* mesh = meshFor(world, agentTypeIndex(agentType));
    if (!mesh) return std::nullopt;
    auto np = mesh->nearest(p, Vec3(reach));
    if (!np) return std::nullopt;
    return np->position;
}

NavMeshInstance* NavigationSystem::instanceOf(const NavMeshAgent& a) const {
    if (a.slot_ < 0 || a.typeIndex_ < 0 || a.typeIndex_ >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[a.typeIndex_].mesh.get();
}

// ---- agents joining and leaving

void NavigationSystem::agentEnabled(NavMeshAgent& a) {
    if (a.registered_ >= 0) return;
    a.system_ = this;
    a.registered_ = static_cast<int>(agents_.size());
    agents_.push_back(&a);
    a.slot_ = -1;  // joins the crowd on the next navigate, where its object then stands
}

void NavigationSystem::agentDisabled(NavMeshAgent& a) {
    takeOut(a);
    a.hasDestination_ = false;
    a.arrived_ = false;
    a.targetRequested_ = false;
    if (a.registered_ < 0) return;
    const int i = a.registered_;
    agents_[i] = agents_.back();
    agents_[i]->registered_ = i;
    agents_.pop_back();
    a.registered_ = -1;
}

void NavigationSystem::takeOut(NavMeshAgent& a) {
    if (NavMeshInstance* mesh = instanceOf(a)) mesh->remove(a.slot_);
    a.slot_ = -1;
}

bool NavigationSystem::growCrowd(NavMeshInstance& mesh) {
    std::vector<std::pair<NavMeshAgent*, Vec3>> members;
    for (int i = 0; i < mesh.capacity(); ++i)
        if (NavMeshAgent* a = mesh.agentIn(i))
            members.emplace_back(a, toVec(mesh.crowd()->getAgent(i)->npos));
    for (auto& [a, pos] : members) takeOut(*a);
    if (!mesh.resetCrowd(mesh.capacity() * 2)) return false;
    for (auto& [a, pos] : members) {
        dtCrowdAgentParams params = crowdParams(*a);
        a->slot_ = mesh.add(*a, pos, &params);
        a->targetRequested_ = false;
        a->stoppedApplied_ = false;
        if (a->slot_ >= 0 && a->hasDestination_ && !a->arrived_) requestTarget(*a, true);
    }
    return true;
}

bool NavigationSystem::place(World& world, NavMeshAgent& a, const Vec3& position) {
    const int typeIndex = agentTypeIndex(a.agentType);
    if (typeIndex < 0) {
        if (!a.placementErrorLogged_)
            world.log().debugError("NavMeshAgent on " + a.gameObject().path() + ": unknown agent type \"" +
                                   a.agentType + "\"");
        a.placementErrorLogged_ = true;
        return false;
    }
    NavMeshInstance* mesh = meshFor(world, typeIndex);
    if (!mesh) return false;
    auto np = mesh->nearest(position, placementExtents(mesh->type()));
    if (!np) {
        if (!a.placementErrorLogged_)
            world.log().debugError("NavMeshAgent on " + a.gameObject().path() +
                                   " is too far from the navigation mesh to be placed");
        a.placementErrorLogged_ = true;
        return false;
    }
    if (mesh->agentCount() >= mesh->capacity() && !growCrowd(*mesh)) return false;
    dtCrowdAgentParams params = crowdParams(a);
    const int slot = mesh->add(a, np->position, &params);
    if (slot < 0) return false;
    a.typeIndex_ = typeIndex;
    a.slot_ = slot;
    a.placementErrorLogged_ = false;
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.targetRequested_ = false;
    a.stoppedApplied_ = false;
    a.transform().setPosition(np->position);
    a.lastWritten_ = a.transform().position();
    if (a.hasDestination_ && !a.arrived_) requestTarget(a, true);
    return true;
}

// ---- destinations

bool NavigationSystem::requestTarget(NavMeshAgent& a, bool fullSearch) {
    NavMeshInstance* mesh = instanceOf(a);
    if (!mesh) return true;  // not in a crowd yet: asked for once it joins
    const NavAgentType& type = mesh->type();
    auto np = mesh->nearest(a.requested_, placementExtents(type));
    // Generous, and tall: a flying target still has ground under it.
    if (!np) np = mesh->nearest(a.requested_, Vec3(50.0f, 250.0f, 50.0f));
    if (!np) {
        a.hasDestination_ = false;
        return false;
    }
    dtCrowd& crowd = *mesh->crowd();
    dtCrowdAgent* ag = crowd.getEditableAgent(a.slot_);
    // A point on a part of the mesh the agent cannot reach (a closed yard, another street
    // network) gives way to the nearest point of the agent's own part.
    const int island = mesh->islandOf(ag->corridor.getFirstPoly());
    if (island >= 0 && mesh->islandOf(np->poly) != island) {
        for (float reach : {4.0f, 16.0f, 64.0f})
            if (auto own = mesh->nearestOnIsland(a.requested_, Vec3(reach, std::max(reach, 8.0f), reach), island)) {
                np = own;
                break;
            }
    }
    a.target_ = np->position;

    // Already there: nothing to walk.
    if (horizontalDistance(toVec(ag->npos), a.target_) <= std::max(a.stoppingDistance, kArriveDistance) &&
        std::abs(ag->npos[1] - a.target_.y) < type.height) {
        a.arrived_ = true;
        crowd.resetMoveTarget(a.slot_);
        a.targetRequested_ = false;
        return true;
    }
    a.arrived_ = false;
    if (a.isStopped) {
        a.targetRequested_ = false;  // asked for when the agent goes on
        return true;
    }
    const bool valid = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    const bool pending = isPending(ag->targetState);
    if (!fullSearch && a.targetRequested_ && (valid || pending)) {
        const float moved = glm::length(a.target_ - a.plannedTarget_);
        if (moved < kSameTarget) return true;
        if (pending && moved < kAdjustRange) return true;  // the search under way is close enough
        if (valid && moved < kAdjustRange) {
            // Drag the end of the path along the surface instead of searching again.
            ag->corridor.moveTargetPosition(&a.target_.x, mesh->query(), mesh->filter());
            if (glm::length(toVec(ag->corridor.getTarget()) - a.target_) < kSameTarget) {
                ag->targetRef = ag->corridor.getLastPoly();
                std::memcpy(ag->targetPos, ag->corridor.getTarget(), sizeof ag->targetPos);
                return true;
            }
        }
    }
    crowd.requestMoveTarget(a.slot_, np->poly, &a.target_.x);
    a.plannedTarget_ = a.target_;
    a.targetRequested_ = true;
    return true;
}

bool NavigationSystem::setDestination(NavMeshAgent& a, const Vec3& point) {
    a.requested_ = point;
    a.hasDestination_ = true;
    a.arrived_ = false;
    if (a.slot_ < 0) {
        a.target_ = point;
        return true;  // asked for once the agent joins its crowd
    }
    return requestTarget(a, false);
}

void NavigationSystem::resetPath(NavMeshAgent& a) {
    a.hasDestination_ = false;
    a.arrived_ = false;
    a.targetRequested_ = false;
    if (NavMeshInstance* mesh = instanceOf(a)) mesh->crowd()->resetMoveTarget(a.slot_);
}

bool NavigationSystem::warp(NavMeshAgent& a, const Vec3& point) {
    World& world = a.world();
    takeOut(a);
    if (place(world, a, point)) return true;
    // Not placeable now: the object goes there and joins a crowd when it can.
    a.transform().setPosition(point);
    a.lastWritten_ = a.transform().position();
    return false;
}

// ---- reading an agent

bool NavigationSystem::pathPending(const NavMeshAgent& a) const {
    if (!a.hasDestination_ || a.arrived_) return false;
    NavMeshInstance* mesh = instanceOf(a);
    if (!mesh) return true;
    if (!a.targetRequested_) return false;
    return isPending(mesh->crowd()->getAgent(a.slot_)->targetState);
}

bool NavigationSystem::hasPath(const NavMeshAgent& a) const {
    if (!a.hasDestination_ || a.arrived_) return false;
    NavMeshInstance* mesh = instanceOf(a);
    if (!mesh) return false;
    if (!a.targetRequested_) return a.isStopped;  // held, with its destination kept
    return mesh->crowd()->getAgent(a.slot_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavigationSystem::remainingDistance(const NavMeshAgent& a) const {
    if (!a.hasDestination_) return 0.0f;
    NavMeshInstance* mesh = instanceOf(a);
    if (!mesh) return glm::length(a.target_ - a.transform().position());
    const dtCrowdAgent& ag = *mesh->crowd()->getAgent(a.slot_);
    const Vec3 pos = toVec(ag.npos);
    if (a.arrived_ || !a.targetRequested_ || ag.targetState != DT_CROWDAGENT_TARGET_VALID)
        return glm::length(a.target_ - pos);
    const float corners = cornerDistance(ag);
    if (corners >= 0.0f) return corners;
    // Longer than the crowd's corner list: straighten the whole corridor.
    constexpr int kMaxPoints = 256;
    float pts[kMaxPoints * 3];
    int n = 0;
    mesh->query()->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                    ag.corridor.getPathCount(), pts, nullptr, nullptr, &n, kMaxPoints);
    float d = 0.0f;
    Vec3 from = pos;
    for (int i = 0; i < n; ++i) {
        Vec3 p = toVec(&pts[3 * i]);
        d += glm::length(p - from);
        from = p;
    }
    return d;
}

Vec3 NavigationSystem::velocity(const NavMeshAgent& a) const {
    NavMeshInstance* mesh = instanceOf(a);
    if (!mesh) return Vec3(0.0f);
    return toVec(mesh->crowd()->getAgent(a.slot_)->vel);
}

// ---- the frame step

void NavigationSystem::syncAgent(NavMeshAgent& a) {
    NavMeshInstance* mesh = instanceOf(a);
    if (!mesh) return;
    // Something else moved the object: the agent goes where the object now is.
    if (glm::length(a.transform().position() - a.lastWritten_) > 1e-3f) {
        warp(a, a.transform().position());
        mesh = instanceOf(a);
        if (!mesh) return;
    }
    dtCrowd& crowd = *mesh->crowd();
    if (a.speed != a.appliedSpeed_ || a.acceleration != a.appliedAcceleration_ || a.radius != a.appliedRadius_ ||
        a.height != a.appliedHeight_) {
        dtCrowdAgentParams params = crowdParams(a);
        crowd.updateAgentParameters(a.slot_, &params);
        a.appliedSpeed_ = a.speed;
        a.appliedAcceleration_ = a.acceleration;
        a.appliedRadius_ = a.radius;
        a.appliedHeight_ = a.height;
    }
    if (a.isStopped && !a.stoppedApplied_) {
        crowd.resetMoveTarget(a.slot_);
        a.targetRequested_ = false;
        a.stoppedApplied_ = true;
    } else if (!a.isStopped && a.stoppedApplied_) {
        a.stoppedApplied_ = false;
        if (a.hasDestination_ && !a.arrived_) requestTarget(a, true);
    }
}

void NavigationSystem::writeBack(NavMeshInstance& mesh, float dt) {
    dtCrowd& crowd = *mesh.crowd();
    std::vector<dtCrowdAgent*> active(mesh.capacity());
    const int n = crowd.getActiveAgents(active.data(), mesh.capacity());
    for (int i = 0; i < n; ++i) {
        const dtCrowdAgent& ag = *active[i];
        auto& a = *static_cast<NavMeshAgent*>(ag.params.userData);
        Transform& t = a.transform();
        t.setPosition(toVec(ag.npos));
        a.lastWritten_ = t.position();

        const Vec2 flat(ag.vel[0], ag.vel[2]);
        if (glm::length(flat) > 0.05f && a.angularSpeed > 0.0f) {
            const Vec3 f = t.forward();
            const float current = glm::degrees(std::atan2(f.x, f.z));
            const float wanted = glm::degrees(std::atan2(flat.x, flat.y));
            const float maxStep = a.angularSpeed * dt;
            const float step = std::clamp(wrapAngle180(wanted - current), -maxStep, maxStep);
            if (step != 0.0f) t.setRotation(glm::angleAxis(glm::radians(step), Vec3(0, 1, 0)) * t.rotation());
        }

        if (a.hasDestination_ && !a.arrived_ && a.targetRequested_ && ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float left = cornerDistance(ag);
            if (left >= 0.0f && left <= std::max(a.stoppingDistance, kArriveDistance)) {
                a.arrived_ = true;
                a.targetRequested_ = false;
                crowd.resetMoveTarget(a.slot_);
            }
        }
    }
}

void NavigationSystem::navigate(World& world, float dt) {
    if (sourcesDirty_) refreshInput(world);
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& a = *agents_[i];
        if (a.slot_ < 0)
            place(world, a, a.transform().position());
        else
            syncAgent(a);
    }
    if (dt <= 0.0f) return;
    for (TypeSlot& s : slots_) {
        if (!s.mesh || s.mesh->agentCount() == 0) continue;
        s.mesh->crowd()->update(dt, nullptr);
        writeBack(*s.mesh, dt);
    }
}

void NavigationSystem::sceneUnloading(World&) {
    for (NavMeshAgent* a : agents_) {
        a->slot_ = -1;
        a->targetRequested_ = false;
    }
    slots_.clear();
    sourcesDirty_ = true;
    inputFrozen_ = false;
}

}  // namespace st
