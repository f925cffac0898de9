#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

// A 64 m x 64 m terrain of 65 x 65 samples (1 m apart) at the origin, 20 m of height extent,
// flat at half height: the ground is at y = 10.
class TerrainWorld : public ::testing::Test {
protected:
    void SetUp() override {
        installPhysics(t.world);
        installTerrain(t.world);
        // Made detached and then attached, as a scene is: the fields are set before it wakes.
        auto o = GameObject::create("Terrain");
        o->transform().setPosition(origin);
        auto& tr = o->addComponent<Terrain>();
        tr.size = Vec3(64, 20, 64);
        tr.heightmapWidth = tr.heightmapHeight = 65;
        tr.alphamapWidth = tr.alphamapHeight = 32;
        tr.alphamapLayers = 3;
        tr.flatHeight = 0.5f;
        terrain = &tr;
        t.world.attach(o);
    }
    PhysicsSystem& physics() { return *t.world.system<PhysicsSystem>(); }
    // Height where a ray straight down at world x, z meets the ground, or -1000 when it misses.
    float groundUnder(float x, float z) {
        RaycastHit hit;
        if (!physics().raycast(Vec3(x, origin.y + 100, z), Vec3(0, -1, 0), 300.0f, LayerTable::kAllLayers, &hit))
            return -1000.0f;
        EXPECT_EQ(hit.collider, terrain->collider());
        return hit.point.y;
    }

    Vec3 origin{0, 0, 0};
    TestWorld t;
    Terrain* terrain = nullptr;
};

TEST_F(TerrainWorld, TerrainMakesItsMapsAndAHeightfieldReadingThemInPlace) {
    TerrainData& d = terrain->terrainData();
    EXPECT_EQ(d.heightmapWidth(), 65);
    EXPECT_EQ(d.heightmapHeight(), 65);
    EXPECT_EQ(d.alphamapWidth(), 32);
    EXPECT_EQ(d.alphamapLayers(), 3);
    EXPECT_EQ(d.size(), Vec3(64, 20, 64));
    EXPECT_FLOAT_EQ(d.getHeights(10, 10, 1, 1).value[0][0], 0.5f);
    HeightfieldCollider* c = terrain->collider();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, terrain->gameObject().getComponent<HeightfieldCollider>());
    EXPECT_EQ(c->grid().heights, d.heightArray());
    EXPECT_EQ(c->grid().columns, 65);
    EXPECT_EQ(c->grid().rows, 65);
    EXPECT_FLOAT_EQ(c->grid().cellSizeX, 1.0f);
    EXPECT_FLOAT_EQ(c->grid().heightScale, 20.0f);
    EXPECT_LE(c->grid().minHeight, 0.0f);
    EXPECT_GE(c->grid().maxHeight, 1.0f);
    EXPECT_NEAR(groundUnder(20, 30), 10.0f, 1e-3f);
}

TEST_F(TerrainWorld, LoweredBlockIsHitLowerAtOnce) {
    t.frames(1);
    ASSERT_NEAR(groundUnder(20, 30), 10.0f, 1e-3f);
    // Columns 16..24, rows 26..34 (x 16..24 m, z 26..34 m) down to a quarter: 5 m.
    ASSERT_TRUE(terrain->terrainData().setHeights(16, 26, HeightBlock(9, std::vector<float>(9, 0.25f))));
    EXPECT_NEAR(groundUnder(20, 30), 5.0f, 1e-3f);  // no frame in between
    EXPECT_NEAR(groundUnder(40, 30), 10.0f, 1e-3f);  // beside the block
    EXPECT_NEAR(terrain->sampleHeight(Vec3(20, 0, 30)), 5.0f, 1e-4f);
    t.frames(1);
    EXPECT_NEAR(groundUnder(20, 30), 5.0f, 1e-3f);
    // A refused block changes nothing the ray sees.
    EXPECT_FALSE(terrain->terrainData().setHeights(60, 60, HeightBlock(9, std::vector<float>(9, 0.0f))));
    EXPECT_NEAR(groundUnder(63, 63), 10.0f, 1e-3f);
}

TEST_F(TerrainWorld, BodyRestingOverAnEditedBlockFallsIntoIt) {
    GameObject& box = t.world.createObject("Crate");
    box.transform().setPosition(Vec3(20, 10.5f, 30));
    box.addComponent<BoxCollider>();
    box.addComponent<RigidBody>();
    t.seconds(4);  // settled, and asleep if the physics lets bodies sleep
    ASSERT_NEAR(box.transform().position().y, 10.5f, 0.05f);
    terrain->terrainData().setHeights(14, 24, HeightBlock(13, std::vector<float>(13, 0.25f)));
    t.seconds(2);
    EXPECT_NEAR(box.transform().position().y, 5.5f, 0.1f);
}

TEST_F(TerrainWorld, SampledHeightMatchesTheColliderOnARelief) {
    terrain->reliefHeight = 0.3f;
    terrain->reliefWavelength = 32.0f;
    terrain->rebuild();  // seen by the next query, without a frame in between
    float lowest = 1e9f, highest = -1e9f;
    for (float x = 0; x <= 60; x += 4)
        for (float z = 0; z <= 60; z += 4) {  // on samples, where the two interpolations agree
            const float sampled = terrain->sampleHeight(Vec3(x, 0, z));
            EXPECT_NEAR(groundUnder(x, z), sampled, 1e-3f) << x << "," << z;
            lowest = std::min(lowest, sampled);
            highest = std::max(highest, sampled);
        }
    EXPECT_NEAR(lowest, 20.0f * (0.5f - 0.15f), 0.1f);
    EXPECT_NEAR(highest, 20.0f * (0.5f + 0.15f), 0.1f);
}

TEST(TerrainPlacement, MapsFollowTheObjectsPosition) {
    TestWorld t;
    installPhysics(t.world);
    installTerrain(t.world);
    GameObject& o = t.world.createObject("Terrain");
    o.transform().setPosition(Vec3(-100, -10, 50));
    auto& tr = o.addComponent<Terrain>();  // wakes at once with the default fields
    tr.size = Vec3(200, 30, 100);
    tr.heightmapWidth = 33;
    tr.heightmapHeight = 17;
    tr.flatHeight = 0.5f;
    tr.rebuild();
    EXPECT_EQ(tr.terrainData().heightmapHeight(), 17);
    t.frames(1);
    // Sample (0, 0) is the object's position; the far corner is size away.
    EXPECT_NEAR(tr.sampleHeight(Vec3(-100, 0, 50)), 5.0f, 1e-4f);
    EXPECT_EQ(tr.terrainData().position(), Vec3(-100, -10, 50));
    RaycastHit hit;
    ASSERT_TRUE(t.world.system<PhysicsSystem>()->raycast(Vec3(95, 50, 145), Vec3(0, -1, 0), 100.0f,
                                                         LayerTable::kAllLayers, &hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
    EXPECT_FALSE(t.world.system<PhysicsSystem>()->raycast(Vec3(105, 50, 100), Vec3(0, -1, 0), 100.0f,
                                                          LayerTable::kAllLayers, &hit));
    o.transform().setPosition(Vec3(0, 0, 0));
    EXPECT_NEAR(tr.sampleHeight(Vec3(150, 0, 75)), 15.0f, 1e-4f);
}

}  // namespace
}  // namespace st::test
