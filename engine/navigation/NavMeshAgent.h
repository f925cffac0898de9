// Walks its object over the navigation mesh of its agent type: give it a destination and the
// navigation system's crowd steers it there around walls and other agents, moving the object's
// transform and turning it towards where it goes. A disabled agent, or one on an inactive
// object, is out of the crowd and does nothing; enabled again it joins where its object stands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <string>

namespace st {

class NavigationSystem;

class NavMeshAgent : public Component {
    ST_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;            // metres per second
    float acceleration = 8.0f;     // metres per second squared
    float angularSpeed = 120.0f;   // degrees per second the object turns towards its velocity
    float radius = 0.5f;           // for avoiding other agents
    float height = 2.0f;
    float stoppingDistance = 0.0f; // the agent stops this close to its destination
    std::string agentType = "Humanoid";
    // Holds the agent (it slows to a stop) without forgetting its destination.
    bool isStopped = false;

    static void describe(Fields<NavMeshAgent>& f) {
        f.field("speed", &NavMeshAgent::speed);
        f.field("acceleration", &NavMeshAgent::acceleration);
        f.field("angularSpeed", &NavMeshAgent::angularSpeed);
        f.field("radius", &NavMeshAgent::radius);
        f.field("height", &NavMeshAgent::height);
        f.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
        f.field("agentType", &NavMeshAgent::agentType);
        f.field("isStopped", &NavMeshAgent::isStopped);
    }

    // Sends the agent towards `point`; a point off the mesh is replaced by the nearest point on
    // it, and an unreachable one by the nearest point the agent can reach. False when the agent
    // is not active and enabled or no mesh point is anywhere near.
    bool setDestination(const Vec3& point);
    // Forgets the destination; the agent slows to a stop.
    void resetPath();
    // Puts the agent at the mesh point nearest `point` at once, keeping its destination.
    bool warp(const Vec3& point);

    // A destination is set and its path is known (false once arrived).
    bool hasPath() const;
    // A destination is set and its path is still being searched.
    bool pathPending() const;
    // Metres left along the path (straight-line distance while the path is pending, 0 without
    // a destination).
    float remainingDistance() const;
    // The agent's current velocity (zero when it is not in the crowd).
    Vec3 velocity() const;
    // Where the agent is heading: the mesh point chosen for the last destination.
    Vec3 destination() const { return target_; }
    // In the crowd, standing on the mesh.
    bool isOnNavMesh() const { return slot_ >= 0; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
    int registered_ = -1;        // index in the system's list of enabled agents
    int typeIndex_ = -1;         // agent type whose crowd holds it
    int slot_ = -1;              // crowd slot, -1 while not in a crowd
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool targetRequested_ = false; // the crowd has been given target_
    bool stoppedApplied_ = false;
    Vec3 requested_{0.0f};       // the point asked for
    Vec3 target_{0.0f};          // the mesh point chosen for it
    Vec3 plannedTarget_{0.0f};   // target of the last full path search
    Vec3 lastWritten_{0.0f};     // position last given to the transform
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
    bool placementErrorLogged_ = false;
};

}  // namespace st
