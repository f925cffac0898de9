// Base of everything attached to a GameObject: engine components (colliders, animators, widgets)
// and the game's behaviours.
#pragma once

#include <cstdint>
#include <memory>

namespace st {

class GameObject;
class Transform;
class World;
struct TypeInfo;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    // The type's description (name, fields, handlers), from ST_COMPONENT.
    virtual const TypeInfo& typeInfo() const = 0;

    GameObject& gameObject() const { return *owner_; }
    bool hasOwner() const { return owner_ != nullptr; }
    Transform& transform() const;
    // The world the object lives in; only valid once attached (awake and later).
    World& world() const;
    bool inWorld() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy of a world.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }
    // A Behaviour (the frame calls, callbacks and handlers reach it).
    bool isBehaviour() const { return isBehaviour_; }

    // Lifecycle: awake on the first activation in a world; onEnable / onDisable whenever the
    // component starts or stops taking part (enabled and active); onDestroy once, at the end.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

protected:
    // Set by Behaviour, so the world tells behaviours apart without a cast.
    bool isBehaviour_ = false;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    uint64_t seq_ = 0;  // order of joining a world, within its object (the per-type registries sort by it)
    bool enabled_ = true;
    bool destroyed_ = false;
    bool awoken_ = false;
    bool live_ = false;  // onEnable has run without a matching onDisable
};

}  // namespace st
