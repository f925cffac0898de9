// A scene object: name, tag, layer, active flag, transform and components. Objects live in a
// World once attached; before that (templates, scenes being prepared) they form detached trees.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace st {

class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Makes a detached object (not yet in any world).
    static std::shared_ptr<GameObject> create(std::string name = "GameObject");

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // "Canvas/Panel/Resume": the names from the root down.
    std::string path() const;

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool hasTag(std::string_view tag) const { return tag_ == tag; }

    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Creates a child object in the same world (or detached tree).
    GameObject& createChild(std::string name);

    // Components.
    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *c;
        addComponentShared(std::move(c));
        return ref;
    }
    void addComponentShared(std::shared_ptr<Component> c);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Counts additions and removals of components (systems cache what they found on an object).
    uint64_t componentsVersion() const { return componentsVersion_; }
    // Removes a component (its onDisable/onDestroy run); links to it read empty at once.
    void destroyComponent(Component& c);

    World* world() const { return world_; }
    bool destroyed() const { return destroyed_; }
    // Activation changes of this object go to the trace when set.
    bool traceActivation = false;
    // Survives scene changes (roots only).
    bool persistent() const { return persistent_; }

    ObjectLink link() { return ObjectLink(this); }

private:
    friend class World;
    friend class Transform;
    friend class ObjectLink;
    void onParentChanged();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // only true once attached to a world
    bool destroyed_ = false;
    bool persistent_ = false;
    bool everActive_ = false;
    World* world_ = nullptr;
    size_t tagSlot_ = 0;  // position in the world's tag index
    uint64_t seq_ = 0;    // order of joining the world
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    uint64_t componentsVersion_ = 0;
    // Children are owned here while the tree is detached; the world owns attached objects.
    std::vector<std::shared_ptr<GameObject>> detachedChildren_;
};

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && world_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

// ObjectLink and ComponentLink templates need GameObject complete.
template <class T>
T* ObjectLink::getComponent() const {
    GameObject* o = get();
    return o ? o->getComponent<T>() : nullptr;
}

template <class T>
void ComponentLink<T>::set(T* c) {
    if (c)
        ref_ = std::static_pointer_cast<Component>(static_cast<Component*>(c)->shared_from_this());
    else
        ref_.reset();
}

template <class T>
T* ComponentLink<T>::get() const {
    auto sp = ref_.lock();
    if (!sp || sp->destroyed() || !sp->hasOwner() || sp->gameObject().destroyed()) return nullptr;
    return static_cast<T*>(dynamic_cast<T*>(sp.get()));
}

template <class T>
GameObject* ComponentLink<T>::gameObject() const {
    T* c = get();
    return c ? &static_cast<Component*>(c)->gameObject() : nullptr;
}

}  // namespace st
