// Weak links to objects and components. A link to nothing, or to something destroyed, reads as
// empty, and every operation through an empty link does nothing, so a behaviour's remaining
// steps still run when a link in scene data is missing:
//     winPanel.setActive(true);                       // no-op when winPanel is empty
//     healthBar.call(&Slider::setValue, health);      // no-op when healthBar is empty
//     if (auto* agent = navAgent.get()) agent->setDestination(p);
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace st {

class GameObject;
class Component;

class ObjectLink {
public:
    ObjectLink() = default;
    ObjectLink(GameObject* object);  // NOLINT: links are made from objects all the time
    ObjectLink(GameObject& object);  // NOLINT

    // The object, or nullptr when empty or destroyed.
    GameObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectLink& o) const { return get() == o.get(); }
    void reset() { ref_.reset(); }

    // Null-safe shortcuts for what behaviours do most through links.
    void setActive(bool active) const;
    bool activeSelf() const;          // false when empty
    bool activeInHierarchy() const;   // false when empty
    bool hasTag(std::string_view tag) const;
    std::string name() const;         // "" when empty
    Vec3 position() const;            // origin when empty
    void setPosition(const Vec3& p) const;
    template <class T>
    T* getComponent() const;
    // Runs f(GameObject&) only when the link is live.
    template <class F>
    void with(F&& f) const {
        if (GameObject* o = get()) f(*o);
    }

private:
    std::weak_ptr<GameObject> ref_;
};

// Link to a component of type T (or a subtype).
template <class T>
class ComponentLink {
public:
    ComponentLink() = default;
    ComponentLink(T* c) { set(c); }  // NOLINT
    void set(T* c);
    T* get() const;
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const = delete;  // use get(), call() or with(): an empty link must not crash
    void reset() { ref_.reset(); }
    GameObject* gameObject() const;

    // Calls (component.*method)(args...) when the link is live.
    template <class M, class... A>
    void call(M method, A&&... args) const {
        if (T* c = get()) (c->*method)(std::forward<A>(args)...);
    }
    template <class F>
    void with(F&& f) const {
        if (T* c = get()) f(*c);
    }

private:
    std::weak_ptr<Component> ref_;
};

}  // namespace st
