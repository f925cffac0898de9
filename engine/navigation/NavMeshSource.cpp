#include "engine/navigation/NavMeshSource.h"

#include "engine/core/World.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavigationSystem.h"

namespace st {

void NavMeshSource::appendTo(NavInputGeometry& geometry) const {
    geometry.addBox(transform().localToWorldMatrix(), center, size, obstacle);
}

void NavMeshSource::onEnable() {
    if (auto* nav = world().system<NavigationSystem>()) nav->sourcesChanged();
}

void NavMeshSource::onDisable() {
    if (auto* nav = world().system<NavigationSystem>()) nav->sourcesChanged();
}

}  // namespace st
