// Small helpers shared by the navigation system's files: crowd parameters for an agent, the
// search boxes, and reading Detour's agent state.
#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavAgentType.h"
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cstring>

namespace st::navdetail {

// Closer than this to its destination an agent with no stopping distance has arrived.
constexpr float kArriveDistance = 0.05f;
// A destination that moves less than this from the last searched one only drags the end of the
// current path along; farther, the path is searched again.
constexpr float kAdjustRange = 1.0f;
// A destination moved by less than this is the same destination.
constexpr float kSameTarget = 0.01f;

inline Vec3 toVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

inline float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

inline Vec3 placementExtents(const NavAgentType& t) {
    const float across = std::max(2.0f, t.radius * 2.0f);
    return Vec3(across, std::max(2.0f, t.height), across);
}

inline dtCrowdAgentParams crowdParams(NavMeshAgent& a) {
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

inline bool isPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Length of the crowd's corner list from the agent, or -1 when the list does not reach the end.
inline float cornerDistance(const dtCrowdAgent& ag) {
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

}  // namespace st::navdetail
