// The agent side of the navigation system: destinations, warps, what an agent reports, and the
// per-frame exchange between objects and the crowd.
#include "engine/core/World.h"
#include "engine/navigation/NavCrowdHelpers.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace st {

using namespace navdetail;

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
    // Something else moved the object: the agent goes where the object now is. A body that
    // physics settles onto the ground under the agent only moves up or down a little; that is no
    // move of the agent's (warping would reset its speed every step).
    const Vec3 off = a.transform().position() - a.lastWritten_;
    if (glm::length(Vec2(off.x, off.z)) > 1e-3f || std::fabs(off.y) > 0.5f) {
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

}  // namespace st
