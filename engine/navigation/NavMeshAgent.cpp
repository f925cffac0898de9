/*
 * Forwards an agent's calls to the navigation system through system_. Commands also need the
 * component to be active and enabled, while queries need only the system.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace st {

void NavMeshAgent::onEnable() {
    if (auto* nav = world().system<NavigationSystem>()) nav->agentEnabled(*this);
}

void NavMeshAgent::onDisable() {
    if (system_) system_->agentDisabled(*this);
}

void NavMeshAgent::onDestroy() {
    if (system_) system_->agentDisabled(*this);
    // From here on, calls give the fallback results: false, 0 or a zero vector.
    system_ = nullptr;
}

bool NavMeshAgent::setDestination(const Vec3& point) {
    if (!system_ || !isActiveAndEnabled()) return false;
    // True does not promise a path: an agent not yet in a crowd only has its destination
    // remembered.
    return system_->setDestination(*this, point);
}

void NavMeshAgent::resetPath() {
    if (system_ && isActiveAndEnabled()) system_->resetPath(*this);
}

bool NavMeshAgent::warp(const Vec3& point) {
    if (!system_ || !isActiveAndEnabled()) return false;
    return system_->warp(*this, point);
}

bool NavMeshAgent::hasPath() const { return system_ && system_->hasPath(*this); }

bool NavMeshAgent::pathPending() const { return system_ && system_->pathPending(*this); }

// Zero also means no destination, so it does not prove arrival.
float NavMeshAgent::remainingDistance() const { return system_ ? system_->remainingDistance(*this) : 0.0f; }

Vec3 NavMeshAgent::velocity() const { return system_ ? system_->velocity(*this) : Vec3(0.0f); }

}  // namespace st
