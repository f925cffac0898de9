// Terrain heightfields: bodies rest on the surface, rays hit it, and an edited block wakes the
// bodies resting over it.
#include "PhysicsFixture.h"

#include <vector>

namespace st::test {
namespace {

struct HeightfieldTest : PhysicsScene, ::testing::Test {
    // 21 × 21 samples 1 m apart; a slope rising 0.1 m per metre along x, from the corner at the origin.
    std::vector<float> heights = std::vector<float>(21 * 21);
    HeightfieldCollider* terrain = nullptr;
    void build() {
        for (int r = 0; r < 21; ++r)
            for (int c = 0; c < 21; ++c) heights[static_cast<size_t>(r * 21 + c)] = 0.1f * static_cast<float>(c);
        GameObject& o = object("Terrain", Vec3(-10, 0, -10));
        terrain = &o.addComponent<HeightfieldCollider>();
        HeightfieldGrid g;
        g.heights = heights.data();
        g.columns = g.rows = 21;
        g.heightScale = 1.0f;
        g.minHeight = -5.0f;
        g.maxHeight = 5.0f;
        terrain->setGrid(g);
    }
};

TEST_F(HeightfieldTest, RaysAndBodiesMeetTheSurface) {
    build();
    // World x = 5 is column 15: 1.5 m high.
    EXPECT_NEAR(terrain->sampleHeight(5, 0), 1.5f, 1e-4f);
    RaycastHit h;
    ASSERT_TRUE(physics.raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), 20, LayerTable::kDefaultRaycastMask, &h));
    EXPECT_EQ(h.collider, terrain);
    EXPECT_NEAR(h.point.y, 1.5f, 1e-3f);
    EXPECT_GT(h.normal.y, 0.99f);
    EXPECT_LT(h.normal.x, -0.05f);  // the slope faces down the hill
    // From below the terrain is hit too.
    EXPECT_TRUE(physics.raycast(Vec3(5, -3, 0), Vec3(0, 1, 0), 20));

    GameObject& ball = object("Ball", Vec3(-5, 3, 0));
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    body(ball).setFreezePosition(true, false, true);  // drops straight down
    steps(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f + 0.5f, 0.05f);  // 0.5 m ground at x = -5, plus the radius
}

TEST_F(HeightfieldTest, AnEditedBlockWakesTheBodiesOverIt) {
    build();
    GameObject& crate = dynamicBox("Crate", Vec3(0, 2, 0.5f), Vec3(0.5f));
    crate.getComponent<RigidBody>()->setFreezePosition(true, false, true);
    crate.getComponent<RigidBody>()->setFreezeRotation(true);
    steps(250);
    ASSERT_TRUE(crate.getComponent<RigidBody>()->isSleeping());
    const float restY = crate.transform().position().y;
    EXPECT_NEAR(restY, 1.0f + 0.25f, 0.05f);  // column 10 is 1 m high

    // A crater: Bullet reads the edited array in place; the crate over it falls in.
    for (int r = 8; r <= 12; ++r)
        for (int c = 8; c <= 12; ++c) heights[static_cast<size_t>(r * 21 + c)] = -2.0f;
    terrain->heightsChanged(8, 8, 5, 5);
    steps(100);
    EXPECT_NEAR(crate.transform().position().y, -2.0f + 0.25f, 0.05f);
}

}  // namespace
}  // namespace st::test
