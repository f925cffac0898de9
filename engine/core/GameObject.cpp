/*
 * Changes a scene object and tells its world, when it has one, about tags, activity and
 * components. Without a world the object belongs to a detached tree, and the same calls only
 * change its own flags and lists. A destroyed object still stores a new tag or component, but the
 * world is not told.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

#include <algorithm>

namespace st {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

std::shared_ptr<GameObject> GameObject::create(std::string name) { return std::make_shared<GameObject>(std::move(name)); }

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is kept because the world is told both the old and the new one.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (world_ && !destroyed_) world_->tagChanged(*this, old);
}

// Keeps the low five bits, so 33 becomes 1 and -1 becomes 31.
void GameObject::setLayer(int layer) { layer_ = layer & 31; }

void GameObject::setActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    if (world_) world_->refreshActivation(*this);
}

GameObject& GameObject::createChild(std::string name) {
    auto child = GameObject::create(std::move(name));
    GameObject& ref = *child;
    if (world_) {
        world_->attach(std::move(child), this);
    } else {
        ref.transform_.parent_ = &transform_;
        transform_.children_.push_back(&ref.transform_);
        // The root of the detached tree owns each object made here, however deep; parent_ and
        // children_ are plain pointers and keep nothing alive.
        transform_.root().gameObject().detachedChildren_.push_back(std::move(child));
    }
    return ref;
}

void GameObject::addComponentShared(std::shared_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(c);
    ++componentsVersion_;
    if (world_ && !destroyed_) world_->componentAdded(*this, *c);
}

void GameObject::destroyComponent(Component& c) {
    if (c.owner_ != this || c.destroyed_) return;
    if (world_) {
        world_->destroyComponentNow(c);
    } else {
        // Marked before removal, so a shared pointer held elsewhere sees it as destroyed.
        c.destroyed_ = true;
        ++componentsVersion_;
        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [&](const auto& p) { return p.get() == &c; }),
                          components_.end());
    }
}

void GameObject::onParentChanged() {
    if (world_ && !destroyed_) world_->refreshActivation(*this);
}

}  // namespace st
