// Small physics scenes built in code: a world with physics, helpers for boxes, spheres, bodies
// and controllers, and a behaviour that writes its contact calls into the journal.
#pragma once

#include "engine/physics/Physics.h"
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

#include <string>

namespace st::test {

// Journals "Label.triggerEnter(Other)", "Label.collisionStay(Other)", ... with the other
// collider's object name.
class ContactLog : public Behaviour {
    ST_COMPONENT(ContactLog)
public:
    // Not owned, and it must outlive the component. While it is null nothing is journaled, but
    // onEvent still runs.
    Journal* journal = nullptr;
    std::string label = "L";
    std::function<void(const char* what, GameObject& other)> onEvent;  // runs after journaling
    // Stored before onEvent runs, so a callback can read the contact it is being told about. An
    // exit leaves it alone, so it keeps the last touching contact.
    Collision lastCollision;

    // No fields are described; tests set the members directly in code.
    static void describe(Fields<ContactLog>&) {}

    void note(const char* what, GameObject& other) {
        // The name is read before onEvent runs, because that callback may destroy the other
        // object.
        if (journal) journal->push_back(label + "." + what + "(" + other.name() + ")");
        if (onEvent) onEvent(what, other);
    }
    void onTriggerEnter(Collider& c) override { note("triggerEnter", c.gameObject()); }
    void onTriggerStay(Collider& c) override { note("triggerStay", c.gameObject()); }
    void onTriggerExit(Collider& c) override { note("triggerExit", c.gameObject()); }
    void onCollisionEnter(const Collision& c) override {
        lastCollision = c;
        note("collisionEnter", c.other());
    }
    void onCollisionStay(const Collision& c) override {
        lastCollision = c;
        note("collisionStay", c.other());
    }
    void onCollisionExit(const Collision& c) override { note("collisionExit", c.other()); }
};

struct PhysicsScene : TestWorld {
    // world belongs to the base class, so it is already built when this initialiser uses it.
    PhysicsSystem& physics = installPhysics(world);

    // One physics step per call (frames of exactly 0.02 s).
    void steps(int n) { frames(n, 0.02f); }

    GameObject& object(const std::string& name, const Vec3& pos, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        // Under a parent, pos is an offset: a wheel at (-1, -0.5, 0) on a cart at (0, 1, 0) sits
        // at height 0.5.
        if (parent)
            o.transform().setLocalPosition(pos);
        else
            o.transform().setPosition(pos);
        return o;
    }
    BoxCollider& box(GameObject& o, const Vec3& size, bool trigger = false) {
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return c;
    }
    GameObject& staticBox(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false) {
        // It stays static only because no RigidBody is added; dynamicBox builds on this and adds
        // one.
        GameObject& o = object(name, pos);
        box(o, size, trigger);
        return o;
    }
    // A 100 × 1 × 100 m floor with its top at y = 0.
    GameObject& ground() { return staticBox("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100)); }
    RigidBody& body(GameObject& o, float mass = 1.0f) {
        auto& b = o.addComponent<RigidBody>();
        b.setMass(mass);
        return b;
    }
    GameObject& dynamicBox(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1), float mass = 1.0f) {
        GameObject& o = staticBox(name, pos, size);
        body(o, mass);
        return o;
    }
    ContactLog& log(GameObject& o, const std::string& label) {
        // The object shares ownership, so the returned reference stays good while the component
        // lives. An object may carry several logs with different labels.
        auto l = std::make_shared<ContactLog>();
        l->journal = &journal;
        l->label = label;
        o.addComponentShared(l);
        return *l;
    }
    int count(const std::string& entry) const {
        int n = 0;
        // The whole entry must match, as in "Crate.collisionEnter(Ground)"; a part of it counts
        // nothing.
        for (const auto& e : journal) n += e == entry ? 1 : 0;
        return n;
    }
};

}  // namespace st::test
