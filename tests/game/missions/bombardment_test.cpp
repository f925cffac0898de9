// Bombardment over a terrain: shells inside their rectangle at their cadence, bursts that dig
// craters and leave explosions that go when their effect has played, the object count flat over
// five minutes, shells that meet nothing removed, bursts on other objects and without an
// explosion; the props (AnimatorController, DestroyCube).
#include "MissionsFixture.h"

#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainDeformer.h"
#include "game/missions/Bombardment.h"

#include <algorithm>

namespace st::game::test {
namespace {

// Each test builds its own scene, a flat terrain with a shell and an explosion template, then
// either places a launcher with drop() or spawns a template directly. Frames are stepped by hand
// and the results read back from the live Bomb and Explosion components, the heightmap and the
// trace. The templates are never attached to the world, so the counts see only spawned copies.
// Nothing launches until frames run after drop(), which lets a test take a baseline in between.
struct BombScene {
    MissionsWorld w;
    std::shared_ptr<GameObject> shellTemplate, explosionTemplate;
    Terrain* terrain = nullptr;
    Bombardment* bombardment = nullptr;

    explicit BombScene(bool withExplosion = true) {
        // A 100 m square terrain at the origin, 20 m of height extent, flat at 5 m.
        auto ground = GameObject::create("Ground");
        auto& t = ground->addComponent<Terrain>();
        t.size = Vec3(100, 20, 100);
        t.heightmapWidth = t.heightmapHeight = 101;
        t.alphamapWidth = t.alphamapHeight = 100;
        t.alphamapLayers = 2;
        // Heights are fractions of size.y, so 0.25 of 20 m gives the 5 m surface. The 101 samples
        // across 100 m stand 1 m apart.
        t.flatHeight = 0.25f;
        ground->addComponent<TerrainDeformer>().terrainDeformationTextureNum = 1;
        terrain = &t;
        w.world.attach(ground);

        // Built before the shell because the shell's Bomb is pointed at it below. The scene's
        // shared_ptr members own both templates, while the components are only handed get().
        explosionTemplate = GameObject::create("Explosion");
        explosionTemplate->addComponent<ParticleEffect>().duration = 1.5f;
        explosionTemplate->addComponent<Explosion>();
        shellTemplate = GameObject::create("Shell");
        auto& body = shellTemplate->addComponent<RigidBody>();
        body.setMass(10.0f);
        auto& sphere = shellTemplate->addComponent<SphereCollider>();
        sphere.setRadius(0.4f);
        // As a trigger the shell reports what it overlaps without being pushed back by it.
        sphere.setTrigger(true);
        auto& bomb = shellTemplate->addComponent<Bomb>();
        if (withExplosion) bomb.explosion = explosionTemplate.get();
        w.frames(1);
    }
    // The position is the centre of the drop rectangle. The launcher is kept in a member so that a
    // test can switch it off after the first shell.
    Bombardment& drop(const Vec3& at, float width, float depth) {
        GameObject& o = w.object("Bombardment");
        o.transform().setPosition(at);
        auto& b = o.addComponent<Bombardment>();
        b.shell = shellTemplate.get();
        b.width = width;
        b.depth = depth;
        bombardment = &b;
        return b;
    }
    std::vector<Bomb*> shells() const { return w.world.findAllOfType<Bomb>(); }
    size_t explosions() const { return w.world.findAllOfType<Explosion>().size(); }
    // Gives the deepest heightmap sample as a fraction of the height extent: 0.25 means untouched
    // ground, and 0.15 means a crater floor at 3 m.
    float lowest() const {
        float low = 1.0f;
        const TerrainData& d = const_cast<Terrain*>(terrain)->terrainData();
        for (int r = 0; r < d.heightmapHeight(); ++r)
            for (int c = 0; c < d.heightmapWidth(); ++c) low = std::min(low, d.heightSample(c, r));
        return low;
    }
};

TEST(Bombardment, ShellsLeaveInsideTheirRectangleAtTheirCadence) {
    BombScene s;
    s.drop(Vec3(50, 40, 50), 30, 10);
    std::vector<double> launches;
    const double end = s.w.world.time() + 30.0;
    while (s.w.world.time() < end) {
        s.w.frames(1);
        for (Bomb* b : s.shells()) {
            // Renaming a shell marks it as counted, so one that stays in the air for many frames
            // adds a single launch time.
            if (b->gameObject().name() == "Seen") continue;
            b->gameObject().setName("Seen");
            launches.push_back(s.w.world.time());
            const Vec3 p = b->transform().position();
            // Centre 50 with width 30 gives x from 35 to 65, and depth 10 gives z from 45 to 55.
            // Height has only an upper bound, as the shell may already have started to fall.
            EXPECT_GE(p.x, 35.0f - 1e-3f);
            EXPECT_LE(p.x, 65.0f + 1e-3f);
            EXPECT_GE(p.z, 45.0f - 1e-3f);
            EXPECT_LE(p.z, 55.0f + 1e-3f);
            EXPECT_LE(p.y, 40.0f);
        }
    }
    // 30 / 1.75 is just over 17. 30 / 0.5 is 60, plus one for a shell at the very start.
    ASSERT_GE(launches.size(), 17u);  // 30 s at one shell every 0.5..1.75 s
    ASSERT_LE(launches.size(), 61u);
    for (size_t k = 1; k < launches.size(); ++k) {
        const double gap = launches[k] - launches[k - 1];
        EXPECT_GE(gap, 0.5 - 1e-6);
        // A launch is noticed only at the end of a frame, so the longest gap may read one frame
        // more.
        EXPECT_LE(gap, 1.75 + 1.0 / 60.0 + 1e-6);
    }
}

TEST(Bombardment, ShellsBurstOnTheTerrainDigCratersAndTheObjectCountStaysFlat) {
    BombScene s;
    s.drop(Vec3(50, 40, 50), 60, 60);
    // Taken after drop(), so the launcher itself is part of the baseline.
    const size_t base = s.w.world.objectCount();
    size_t most = 0;
    size_t mostRoutines = 0;
    for (int minute = 0; minute < 5; ++minute) {
        const double end = s.w.world.time() + 60.0;
        while (s.w.world.time() < end) {
            s.w.frames(1, 1.0f / 30.0f);
            most = std::max(most, s.w.world.objectCount());
            mostRoutines = std::max(mostRoutines, s.w.world.routineCount());
        }
        // At any moment only the shells in the air and the explosions still playing exist.
        EXPECT_LE(s.w.world.objectCount(), base + 6) << "minute " << minute + 1;
    }
    EXPECT_LE(most, base + 8);
    EXPECT_EQ(mostRoutines, 0u);
    // 0.1 of the 20 m extent asks for at least 2 m of digging.
    EXPECT_LT(s.lowest(), 0.25f - 0.1f);  // craters deepen each other
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(s.w.errors().empty()) << s.w.errors().front();
}

TEST(Bombardment, AnExplosionGoesWhenItsEffectHasPlayed) {
    BombScene s;
    const ObjectLink e = s.w.world.spawn(*s.explosionTemplate, Vec3(10, 10, 10), kIdentity);
    ASSERT_TRUE(e);
    const double t0 = s.w.world.time();
    s.w.until(t0 + 1.45);
    EXPECT_TRUE(e);
    s.w.until(t0 + 1.6);
    EXPECT_EQ(s.explosions(), 0u);
}

TEST(Bombardment, ShellsThatMeetNothingAreRemoved) {
    BombScene s;
    // Beside the terrain: nothing to burst on, the shells fall past the floor.
    s.drop(Vec3(300, 40, 300), 0, 0);
    s.w.seconds(20.0);
    // Even at the slowest cadence about 12 shells leave in 20 s, so a count of 8 or fewer shows
    // that some were removed.
    EXPECT_LE(s.shells().size(), 8u);
    for (Bomb* b : s.shells()) EXPECT_GT(b->transform().position().y, -31.0f);
    // Held in the air: gone once it has flown for its lifetime.
    GameObject* spawned = s.w.world.spawn(*s.shellTemplate, Vec3(-50, 100, -50), kIdentity);
    // Gravity does not move a kinematic body, so neither a fall nor a contact can end this shell
    // and only its age is tested.
    spawned->getComponent<RigidBody>()->setKinematic(true);
    const ObjectLink held = spawned;
    s.w.seconds(7.9);
    EXPECT_TRUE(held);
    s.w.seconds(0.2);
    EXPECT_FALSE(held);
}

TEST(Bombardment, BurstsOnOtherObjectsAndWithoutAnExplosion) {
    {
        // A roof in the way: the explosion, no crater, the shell gone.
        BombScene s;
        s.w.box("Roof", Vec3(20, 15, 20), Vec3(10, 1, 10), false);
        s.drop(Vec3(20, 30, 20), 0, 0);
        // Three frames are enough for the first shell and far shorter than the 0.5 s minimum gap,
        // so switching the launcher off leaves exactly one in flight.
        s.w.seconds(0.05);
        s.bombardment->gameObject().setActive(false);
        s.w.seconds(4.0);
        EXPECT_FLOAT_EQ(s.lowest(), 0.25f);
        EXPECT_TRUE(s.shells().empty());
        EXPECT_EQ(s.w.world.findAllOfType<Explosion>().size(), 0u);  // shown and gone
        // The explosion has already gone by now, so the trace is the remaining evidence that its
        // effect played.
        bool exploded = false;
        for (const Json& e : s.w.trace.of("particles")) exploded = exploded || e["event"] == "play";
        EXPECT_TRUE(exploded);
    }
    {
        // No explosion template: the crater all the same.
        BombScene s(false);
        s.drop(Vec3(50, 30, 50), 0, 0);
        s.w.seconds(0.05);
        s.bombardment->gameObject().setActive(false);
        s.w.seconds(4.0);
        EXPECT_LT(s.lowest(), 0.25f);
        EXPECT_TRUE(s.shells().empty());
        EXPECT_EQ(s.explosions(), 0u);
    }
}

TEST(Bombardment, ZeroExtentDropsEveryShellOnThePosition) {
    BombScene s;
    s.drop(Vec3(40, 60, 30), 0, 0);
    // The first shell leaves on the first frame, without waiting out a gap. Only x and z are
    // compared, since falling changes y.
    s.w.frames(1);
    auto shells = s.shells();
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_NEAR(shells[0]->transform().position().x, 40.0f, 1e-4f);
    EXPECT_NEAR(shells[0]->transform().position().z, 30.0f, 1e-4f);
}

TEST(ScenePropsTest, FadeOnEnemyContactAndDiscsRemoveTheCube) {
    MissionsWorld w;
    GameObject& fade = w.object("Fade", false);
    GameObject& door = w.box("Door", Vec3(0, 0, 0), Vec3(2, 2, 2), false);
    door.addComponent<AnimatorController>().Fade = &fade;
    GameObject& cube = w.box("Cube", Vec3(10, 0, 0), Vec3(1, 1, 1), false);
    auto& destroyCube = cube.addComponent<DestroyCube>();
    w.frames(1);
    // Calls the handler directly with a hand-made Collision, so no bodies need to meet and only
    // the toucher's tag varies.
    auto contact = [&](Behaviour& b, const std::string& tag) {
        GameObject& o = w.object("Toucher", true, tag);
        Collision c;
        c.gameObject = &o;
        b.onCollisionEnter(c);
    };
    contact(*door.getComponent<AnimatorController>(), "Player");
    EXPECT_FALSE(fade.activeSelf());
    const double t0 = w.world.time();
    contact(*door.getComponent<AnimatorController>(), "Enemy");
    EXPECT_TRUE(fade.activeSelf());
    // The two times bracket a 3 s display, counted from the enemy's contact.
    w.until(t0 + 2.95);
    EXPECT_TRUE(fade.activeSelf());
    w.until(t0 + 3.05);
    EXPECT_FALSE(fade.activeSelf());

    for (const char* tag : {"Punch", "Kick", "HPunch", "Bullet"}) contact(destroyCube, tag);
    // Gives a removal put off to the next frame the chance to show before the cube is declared
    // intact.
    w.frames(1);
    EXPECT_FALSE(cube.destroyed());
    contact(destroyCube, "Spinner");
    EXPECT_TRUE(cube.destroyed());
}

}  // namespace
}  // namespace st::game::test
