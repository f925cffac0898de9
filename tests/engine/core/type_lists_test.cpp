// The world's per-type registries and per-call behaviour lists: allOfType<T> holds what a walk
// over the objects with dynamic_cast finds, in the same order, through every way components join
// and go; a behaviour that does not override a frame call stops being visited for it, and one
// that does is called in joining order, also across additions and removals during the call.
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace st::test {
namespace {

class Shape : public Component {
    ST_COMPONENT(Shape)
public:
    static void describe(Fields<Shape>&) {}
};
class Ball : public Shape {
    ST_COMPONENT(Ball)
public:
    static void describe(Fields<Ball>&) {}
};
class Plain : public Component {
    ST_COMPONENT(Plain)
public:
    static void describe(Fields<Plain>&) {}
};

// What findAllOfType answered before there were registries: every live object in joining order,
// its live components in order, kept when dynamic_cast says so.
template <class T>
std::vector<T*> walk(const World& w) {
    std::vector<T*> out;
    for (GameObject* o : w.liveObjects())
        for (T* t : o->getComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
void expectSameAsWalk(const World& w, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(w.allOfType<T>(), walk<T>(w));
    EXPECT_EQ(w.findAllOfType<T>(), walk<T>(w));
}

void expectAll(const World& w, const char* when) {
    expectSameAsWalk<Shape>(w, when);
    expectSameAsWalk<Ball>(w, when);
    expectSameAsWalk<Plain>(w, when);
    expectSameAsWalk<Component>(w, when);
    expectSameAsWalk<Behaviour>(w, when);
}

TEST(TypeLists, RegistriesHoldWhatAWalkFindsInTheSameOrder) {
    TestWorld t;
    World& w = t.world;
    GameObject& a = w.createObject("A");
    a.addComponent<Shape>();
    a.addComponent<Plain>();
    // Shape is asked for first: the others' registries are built later, from what is there then.
    EXPECT_EQ(w.allOfType<Shape>().size(), 1u);
    GameObject& b = w.createObject("B");
    b.addComponent<Ball>();  // a Shape too
    GameObject& c = a.createChild("C");
    c.addComponent<Ball>();
    expectAll(w, "created");

    a.addComponent<Ball>();  // joins an object that came first: it sorts before B's
    b.setActive(false);      // inactive objects count
    c.getComponent<Ball>()->setEnabled(false);
    expectAll(w, "added to an earlier object, one object inactive, one component disabled");

    auto tree = GameObject::create("Tree");
    tree->addComponent<Shape>();
    tree->createChild("Leaf").addComponent<Ball>();
    EXPECT_EQ(w.allOfType<Ball>().size(), 3u) << "a detached tree is not in the world";
    w.attach(tree, &b);
    GameObject* copy = w.spawn(a, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    expectAll(w, "attached and spawned");

    a.destroyComponent(*a.getComponent<Shape>());
    w.destroy(b);  // and the tree under it
    expectAll(w, "a component and an object destroyed");
    w.frame(1.0f / 60.0f);  // the world lets go of the destroyed objects
    expectAll(w, "after the frame");
    w.destroy(*copy, 0.5f);
    t.frames(40);
    expectAll(w, "a delayed destroy done");
    EXPECT_EQ(walk<Ball>(w).size(), 2u);  // a's and c's
}

// Overrides update only.
class Updating : public Behaviour {
    ST_COMPONENT(Updating)
public:
    Journal* journal = nullptr;
    std::string label;
    std::function<void()> during;
    static void describe(Fields<Updating>&) {}
    void update() override {
        journal->push_back(label);
        if (during) std::exchange(during, nullptr)();
    }
};

// Overrides nothing: after its first frame the world does not visit it for any frame call.
class Idle : public Behaviour {
    ST_COMPONENT(Idle)
public:
    static void describe(Fields<Idle>&) {}
};

TEST(TypeLists, FrameCallsGoToTheOverridersInJoiningOrder) {
    TestWorld t;
    World& w = t.world;
    auto add = [&](GameObject& o, const char* label) -> Updating& {
        auto& u = o.addComponent<Updating>();
        u.journal = &t.journal;
        u.label = label;
        return u;
    };
    for (int i = 0; i < 100; ++i) w.createObject("idle").addComponent<Idle>();
    GameObject& first = w.createObject("first");
    Updating& a = add(first, "a");
    GameObject& second = w.createObject("second");
    Updating& b = add(second, "b");
    Updating& c = add(w.createObject("third"), "c");
    t.frames(1);
    EXPECT_EQ(t.journal, (Journal{"a", "b", "c"}));

    // During a's update: d joins the first object (called from the next frame on, after b: it
    // joined the world after b), c goes (not called any more), b's object goes inactive.
    t.journal.clear();
    a.during = [&] {
        add(first, "d");
        second.setActive(false);
        w.destroy(c.gameObject());
    };
    t.frames(1);
    EXPECT_EQ(t.journal, (Journal{"a"}));
    second.setActive(true);
    t.journal.clear();
    t.frames(1);
    EXPECT_EQ(t.journal, (Journal{"a", "b", "d"}));

    b.setEnabled(false);
    t.journal.clear();
    t.frames(1);
    EXPECT_EQ(t.journal, (Journal{"a", "d"}));
    b.setEnabled(true);
    t.journal.clear();
    t.frames(2);
    EXPECT_EQ(t.journal, (Journal{"a", "b", "d", "a", "b", "d"}));
}

}  // namespace
}  // namespace st::test
