/*
 * Ties a component to its world through its owning object: world() throws until both exist, while
 * inWorld() tests the same without throwing. setEnabled stores the new flag before telling the
 * world, and ignores repeats and destroyed components.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <stdexcept>

namespace st {

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const {
    if (!owner_ || !owner_->world()) throw std::logic_error("component used before its object joined a world");
    return *owner_->world();
}

bool Component::inWorld() const { return owner_ && owner_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (owner_ && owner_->world()) owner_->world()->componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace st
