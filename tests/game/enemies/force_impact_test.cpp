// Breakable street props: a giant's blow flings a prop up and along the giant's facing, a disc
// straight up; the prop burns black, and 3 s of game clock after its first impact it goes with
// the colour of its first frame back.
#include "EnemyFixture.h"

#include "engine/render/MeshRenderer.h"
#include "game/enemies/ForceImpact.h"

#include <gmock/gmock.h>

namespace st::game::test {
namespace {

struct Car {
    GameObject* object;
    ForceImpact* prop;
    RigidBody* body;
    MeshRenderer* paint;
    ParticleEffect* burst;
};

Car makeCar(EnemyWorld& w, const Vec3& at) {
    Car c{};
    auto root = GameObject::create("Car");
    root->transform().setPosition(at);
    c.body = &root->addComponent<RigidBody>();
    c.body->setUseGravity(false);
    c.body->setMass(1.0f);
    root->addComponent<BoxCollider>().setSize(Vec3(2, 1.5f, 4));
    auto& volume = root->addComponent<BoxCollider>();
    volume.setTrigger(true);
    volume.setSize(Vec3(2.4f, 2, 4.4f));
    c.burst = &root->addComponent<ParticleEffect>();
    c.burst->playOnAwake = false;
    GameObject& shell = root->createChild("Body");
    c.paint = &shell.addComponent<MeshRenderer>();
    c.paint->setColor(Color{0.75f, 0.12f, 0.1f, 1});
    c.prop = &root->addComponent<ForceImpact>();
    c.prop->mat = &shell;
    c.object = &w.world.attach(root);
    return c;
}

struct ImpactCase {
    const char* tag;
    bool solid;        // a disc touches; a blow's volume enters
    bool alongFacing;  // pushed along the giant's facing (+X here) as well as up
    bool reacts;
};

TEST(ForceImpact, BlowsAndDiscsFlingThePropAndItGoesThreeSecondsAfterTheFirstImpact) {
    const ImpactCase cases[] = {
        {"Punch", false, true, true}, {"Kick", false, true, true}, {"Spinner", true, false, true},
        {"HPunch", false, false, false}, {"HKick", false, false, false}, {"Bullet", true, false, false},
    };
    for (const ImpactCase& c : cases) {
        SCOPED_TRACE(c.tag);
        EnemyWorld w;
        GameObject& giant = w.facing("Giant", Vec3(1, 0, 0), Vec3(-20, 0, 0));
        giant.setTag("Player");
        Car car = makeCar(w, Vec3(0, 2, 0));
        w.steps(2);
        // Something else paints the car after its first frame: the restored colour is the first one.
        car.paint->setColor(Color{0, 0.5f, 0, 1});
        GameObject* striker = nullptr;
        if (c.solid) {
            striker = &w.world.createObject("Striker");
            striker->setTag(c.tag);
            striker->transform().setPosition(Vec3(0, 2, -3));
            striker->addComponent<SphereCollider>().setRadius(0.3f);
            auto& b = striker->addComponent<RigidBody>();
            b.setUseGravity(false);
            b.setMass(0.001f);
            b.setVelocity(Vec3(0, 0, 10));
            while (!car.burst->isPlaying() && w.world.time() < 1.0) w.steps(1);
            w.world.destroy(*striker);
        } else {
            striker = &w.hitVolume(c.tag, Vec3(0, 2, 0));
            w.strike(*striker, 0);
        }
        const double hitAt = w.world.time();
        w.steps(1);
        if (!c.reacts) {
            w.seconds(1);
            EXPECT_FALSE(car.burst->isPlaying());
            EXPECT_TRUE(car.object->activeSelf());
            EXPECT_NEAR(car.body->velocity().y, 0.0f, 0.05f);
            continue;
        }
        EXPECT_TRUE(car.burst->isPlaying());
        EXPECT_EQ(car.paint->color().r, 0.0f);
        EXPECT_EQ(car.paint->color().g, 0.0f);
        const Vec3 v = car.body->velocity();
        EXPECT_GT(v.y, 1.0f);
        if (c.alongFacing) {
            EXPECT_GT(v.x, 1.0f);
        } else {
            EXPECT_NEAR(v.x, 0.0f, 0.2f);
        }
        // A second blow a second later: still gone 3 s after the first.
        w.seconds(1);
        if (!c.solid) w.strike(*striker, 0);
        while (car.object->activeSelf() && w.world.time() - hitAt < 5) w.frames(1);
        EXPECT_NEAR(w.world.time() - hitAt, 3.0, 0.1);
        EXPECT_FLOAT_EQ(car.paint->color().r, 0.75f);
        EXPECT_FLOAT_EQ(car.paint->color().g, 0.12f);
    }
}

}  // namespace
}  // namespace st::game::test
