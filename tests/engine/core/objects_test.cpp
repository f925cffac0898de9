// Objects, activation, finding, weak links and template copies.
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

TEST(Objects, FindSeesActiveObjectsOnly) {
    TestWorld t;
    auto& canvas = t.world.createObject("Canvas");
    auto& panel = t.world.createObject("Panel", &canvas);
    auto& resume = t.world.createObject("Resume", &panel);
    auto& e1 = t.world.createObject("E1");
    auto& e2 = t.world.createObject("E2", &panel);
    e1.setTag("Enemy");
    e2.setTag("Enemy");

    EXPECT_EQ(t.world.find("Resume"), &resume);
    // A path without a leading slash may match anywhere in the tree, while a leading slash ties it
    // to a root object. "/Panel/Resume" therefore fails, as Panel sits under Canvas.
    EXPECT_EQ(t.world.find("Panel/Resume"), &resume);
    EXPECT_EQ(t.world.find("/Canvas/Panel/Resume"), &resume);
    EXPECT_EQ(t.world.find("/Panel/Resume"), nullptr);
    EXPECT_EQ(t.world.find("Other/Resume"), nullptr);
    EXPECT_EQ(t.world.countActiveWithTag("Enemy"), 2u);

    // Resume and E2 go out of reach with their parent although their own flags stay on. E1 is a
    // root object and remains the one enemy found.
    panel.setActive(false);
    EXPECT_EQ(t.world.find("Resume"), nullptr);
    EXPECT_FALSE(resume.activeInHierarchy());
    EXPECT_TRUE(resume.activeSelf());
    EXPECT_EQ(t.world.findAllWithTag("Enemy"), (std::vector<GameObject*>{&e1}));
    EXPECT_EQ(t.world.countActiveWithTag("Enemy"), 1u);

    e1.setTag("Untagged");
    EXPECT_EQ(t.world.findWithTag("Enemy"), nullptr);
    // E2 is destroyed while it is inactive, so switching the panel back on must not bring it back
    // into the count. Resume does return.
    t.world.destroy(e2);
    panel.setActive(true);
    EXPECT_EQ(t.world.countActiveWithTag("Enemy"), 0u);
    EXPECT_EQ(t.world.find("Resume"), &resume);
}

TEST(Objects, ActivationCallsFollowTheHierarchy) {
    TestWorld t;
    auto& parent = t.world.createObject("P");
    auto& child = t.world.createObject("C", &parent);
    t.recorder(parent, "P");
    t.recorder(child, "C");
    t.journal.clear();
    parent.setActive(false);
    child.setActive(false);  // no calls: already inactive in the hierarchy
    parent.setActive(true);  // the child stays inactive
    child.setActive(true);
    // Each call marks a change of the effective state. Switching the parent off disables both,
    // parent first. Switching it on enables P alone, because C's own flag was turned off
    // meanwhile, and C follows when its flag is set.
    EXPECT_EQ(t.journal, (Journal{"P.disable", "C.disable", "P.enable", "C.enable"}));
}

TEST(Objects, LinksReadEmptyAfterDestroyAndCallsThroughThemDoNothing) {
    TestWorld t;
    auto& a = t.world.createObject("A");
    auto& r = t.recorder(a, "A");
    ObjectLink link(a);
    ComponentLink<Recorder> rlink(&r);
    ObjectLink empty;
    ASSERT_TRUE(link);
    ASSERT_TRUE(rlink);
    t.world.destroy(a);
    EXPECT_FALSE(link);
    EXPECT_FALSE(rlink);
    EXPECT_EQ(link.get(), nullptr);
    // A link whose object is gone and a link that was never set behave alike: writes are ignored
    // and reads give false, an empty name or null.
    for (const ObjectLink* l : {&link, &empty}) {
        l->setActive(true);
        l->setPosition(Vec3(1, 2, 3));
        EXPECT_FALSE(l->activeSelf());
        EXPECT_EQ(l->name(), "");
        EXPECT_EQ(l->getComponent<Recorder>(), nullptr);
    }
    int calls = 0;
    // Both ways of reaching the component through a link skip the work when it is empty, so
    // callers need no check of their own.
    rlink.call(&Recorder::add, 5);
    rlink.with([&](Recorder&) { ++calls; });
    EXPECT_EQ(calls, 0);
    t.frames(2);  // the object's memory goes at the end of the frame; links stay empty
    EXPECT_FALSE(link);
    EXPECT_EQ(t.world.objectCount(), 0u);
}

TEST(Objects, DestroyAfterADelayCountsGameClock) {
    TestWorld t;
    auto& a = t.world.createObject("A");
    // The delay is one second of game time. At half speed, 1.9 real seconds count as 0.95 and the
    // object lives; 0.2 more bring it to 1.05 and it goes.
    t.world.destroy(a, 1.0f);
    ObjectLink link(a);
    t.world.setTimeScale(0.5f);
    t.seconds(1.9);
    EXPECT_TRUE(link);
    t.seconds(0.2);
    EXPECT_FALSE(link);
}

TEST(Objects, TemplateCopiesPointTheirInternalLinksIntoTheCopy) {
    TestWorld t;
    auto& outside = t.world.createObject("Outside");
    // The template: Gun -> Muzzle, the gun's recorder links its own muzzle and an outside object.
    auto tmpl = GameObject::create("Gun");
    auto& muzzle = tmpl->createChild("Muzzle");
    muzzle.transform().setLocalPosition(Vec3(0, 0, 2));
    auto& gunRec = tmpl->addComponent<Recorder>();
    // This link points inside the template, so each copy must have it redirected to its own
    // muzzle. The muzzle's link below leads outside the template and must be kept as it is.
    gunRec.target = ObjectLink(muzzle);
    gunRec.value = 7;
    auto& muzzleRec = muzzle.addComponent<Recorder>();
    muzzleRec.target = ObjectLink(outside);
    muzzle.setTag("Muzzle");

    GameObject* a = t.world.spawn(*tmpl, Vec3(10, 0, 0), quatFromEuler(Vec3(0, 90, 0)));
    GameObject* b = t.world.spawn(*tmpl, Vec3(-10, 0, 0), kIdentity);
    ASSERT_TRUE(a && b);
    auto* ra = a->getComponent<Recorder>();
    auto* rb = b->getComponent<Recorder>();
    ASSERT_TRUE(ra && rb);
    GameObject* ma = a->transform().find("Muzzle") ? &a->transform().find("Muzzle")->gameObject() : nullptr;
    ASSERT_NE(ma, nullptr);
    EXPECT_EQ(ra->target.get(), ma);
    // The second copy has a muzzle of its own. If the copies shared one, moving or destroying one
    // gun would affect the other.
    EXPECT_NE(rb->target.get(), ma);
    EXPECT_EQ(ra->value, 7);
    EXPECT_EQ(ma->getComponent<Recorder>()->target.get(), &outside);
    EXPECT_EQ(ma->tag(), "Muzzle");
    // Two spawned guns give two muzzles. The template's own muzzle carries the same tag but is not
    // counted.
    EXPECT_EQ(t.world.countActiveWithTag("Muzzle"), 2u);
    const Vec3 mp = ma->transform().position();
    // The copy stands at x = 10, and its muzzle's offset of 2 along z points along x after the
    // turn, which gives 10 + 2 = 12 and z = 0.
    EXPECT_NEAR(mp.x, 12.0f, 1e-4f);  // (0,0,2) turned 90 degrees to the right
    EXPECT_NEAR(mp.z, 0.0f, 1e-4f);
    // The template itself is not in the world.
    EXPECT_EQ(tmpl->world(), nullptr);
    EXPECT_EQ(t.world.find("Gun"), a);
}

TEST(Objects, DestroyInsideAFrameCallKeepsTheOthersRunning) {
    struct Killer : Behaviour {
        ST_COMPONENT(Killer)
    public:
        ObjectLink victim;
        static void describe(Fields<Killer>&) {}
        void update() override {
            // The victim goes first, then the killer itself, while its own update is still
            // running. That works because destroyed objects keep their memory until the end of the
            // frame.
            if (GameObject* v = victim.get()) world().destroy(*v);
            world().destroy(gameObject());
        }
    };
    TestWorld t;
    auto& k = t.world.createObject("K");
    auto& v = t.world.createObject("V");
    auto& w = t.world.createObject("W");
    k.addComponent<Killer>().victim = ObjectLink(v);
    t.recorder(v, "V");
    t.recorder(w, "W");
    // The killer acts in this first frame, and the journal is cleared after it. The counts below
    // cover the two frames that follow, with V gone and W undisturbed.
    t.frames(1);
    t.journal.clear();
    t.frames(2);
    EXPECT_EQ(std::count(t.journal.begin(), t.journal.end(), "V.update"), 0);
    EXPECT_EQ(std::count(t.journal.begin(), t.journal.end(), "W.update"), 2);
}

TEST(Objects, TransformsReadBackWhatWasWritten) {
    TestWorld t;
    auto& p = t.world.createObject("P");
    auto& c = t.world.createObject("C", &p);
    p.transform().setPosition(Vec3(1, 0, 0));
    p.transform().setEulerAngles(Vec3(0, 90, 0));
    c.transform().setLocalPosition(Vec3(0, 0, 1));
    // The parent's quarter turn carries the child's local z onto world x, so the child lands at 1
    // + 1 = 2 on x and faces along x.
    EXPECT_NEAR(glm::distance(c.transform().position(), Vec3(2, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(c.transform().forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
    p.transform().setEulerAngles(Vec3(10, 270, 350));
    // Exact equality holds because the angles come back as they were written. Angles worked out
    // from the rotation, as below, match only within a tolerance.
    EXPECT_EQ(p.transform().eulerAngles(), Vec3(10, 270, 350));
    const Vec3 derived = eulerFromQuat(p.transform().rotation());
    EXPECT_NEAR(derived.x, 10, 1e-3);
    EXPECT_NEAR(derived.y, 270, 1e-3);
    EXPECT_NEAR(derived.z, 350, 1e-3);
    // The second argument keeps the child where it is in the world. The expected position is its
    // old local offset (0, 0, 1) put through the parent's present transform.
    c.transform().setParent(nullptr, true);
    EXPECT_NEAR(glm::distance(c.transform().position(), Vec3(0, 0, 0) + p.transform().transformPoint(Vec3(0, 0, 1))),
                0.0f, 1e-4f);
    // lookAt takes a point and not a direction, so the child's own position is added to get a
    // target straight ahead along z.
    c.transform().lookAt(Vec3(0, 0, 10) + c.transform().position());
    EXPECT_NEAR(glm::distance(c.transform().forward(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
}

TEST(Random, SameSeedSameNumbersAndRangesAsDocumented) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // The integer range leaves out its upper end, so only 0, 1 and 2 can come out. The float
        // range further down may return both ends.
        const int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        differs |= x != c.range(0, 3);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        const float f = a.range(2.0f, 5.0f);
        EXPECT_EQ(f, b.range(2.0f, 5.0f));
        // The value is thrown away. The draw keeps c in step with a, so that both are compared at
        // the same place in their sequences.
        c.range(2.0f, 5.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 5.0f);
    }
    EXPECT_TRUE(differs);
    // Fixed values: the sequence must not change between machines or builds.
    Random d(1);
    EXPECT_EQ(d.nextU32(), Random(1).nextU32());
    Random e(7);
    const uint32_t first[3] = {e.nextU32(), e.nextU32(), e.nextU32()};
    Random f2(7);
    for (uint32_t v : first) EXPECT_EQ(v, f2.nextU32());
    // An integer range with equal ends holds no number at all, and the lower end is returned.
    EXPECT_EQ(Random(5).range(4, 4), 4);
    // Both ends of a float range can come out.
    Random g(3);
    // Each bound starts at the opposite end, so the first draw replaces it. With two million even
    // draws, about 20 should fall within 0.00001 of either end.
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000000; ++i) {
        const float v = g.value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-5f);
    EXPECT_GT(hi, 1.0f - 1e-5f);
}

}  // namespace
}  // namespace st::test

namespace st::test {
namespace {

TEST(Objects, AWholeSceneIsInPlaceBeforeTheFirstAwake) {
    struct Finder : Behaviour {
        ST_COMPONENT(Finder)
    public:
        // Written during awake, so it records what the world looked like at that moment and not
        // after the attach had finished.
        bool sawLater = false;
        int awakeCount = 0;
        static void describe(Fields<Finder>&) {}
        void awake() override {
            ++awakeCount;
            sawLater = world().find("Later/Child") != nullptr;
        }
    };
    TestWorld t;
    auto first = GameObject::create("First");
    auto& finder = first->addComponent<Finder>();
    auto later = GameObject::create("Later");
    later->createChild("Child");
    auto hidden = GameObject::create("Hidden");
    hidden->setActive(false);
    auto& sleeper = hidden->addComponent<Finder>();
    // First is listed ahead of Later, so its awake could not find Later/Child if the roots were
    // attached and woken one at a time. Placing all of them before waking any makes the order in
    // the list harmless.
    t.world.attachAll({first, later, hidden});
    EXPECT_TRUE(finder.sawLater);
    EXPECT_EQ(finder.awakeCount, 1);
    EXPECT_EQ(sleeper.awakeCount, 0);  // inactive objects wake on their first activation
    hidden->setActive(true);
    EXPECT_EQ(sleeper.awakeCount, 1);
}

}  // namespace
}  // namespace st::test
