/*
 * Checks that navigation meshes can be built from physics colliders in place of a source's own
 * box. The fixture installs physics and navigation in one world, and each test gives an object a
 * collider and then a source that refers to it. Results are read through nearest-point queries or
 * by letting an agent walk. A box acts as an obstacle, a heightfield as walkable ground, and a
 * source with no collider must give an error without spoiling the rest of the mesh.
 */
#include "NavFixture.h"

#include "engine/physics/Physics.h"

namespace st::test {
namespace {

float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

class NavFromColliders : public ::testing::Test {
protected:
    void SetUp() override {
        installPhysics(t.world);
        installNavigation(t.world);
        // The directory is emptied for each test, so no mesh cached by an earlier run can stand in
        // for one built from the colliders here.
        nav().cache().setDirectory(freshCacheDir());
    }
    NavigationSystem& nav() { return *t.world.system<NavigationSystem>(); }
    NavMeshSource& source(GameObject& o, bool obstacle) {
        auto& s = o.addComponent<NavMeshSource>();
        s.useCollider = true;
        s.obstacle = obstacle;
        return s;
    }
    TestWorld t;
};

TEST_F(NavFromColliders, BoxColliderShapesTheObstacle) {
    addGround(t.world);
    GameObject& wall = t.world.createObject("Wall");
    wall.transform().setPosition(Vec3(0, 0, 5));
    auto& box = wall.addComponent<BoxCollider>();
    box.setSize(Vec3(10, 3, 2));
    box.setCenter(Vec3(0, 1.5f, 1));  // the wall spans z 5..7
    source(wall, true);
    // The source's own box (1 m cube at the origin) is not what counts.
    auto inside = nav().nearestPoint(t.world, "Humanoid", Vec3(2, 0, 6.3f), 3.0f);
    // The query at z 6.3 lies inside the wall, 0.7 m from the far face and 1.3 m from the near
    // one, so the nearest free point is beyond z 7.
    ASSERT_TRUE(inside.has_value());
    EXPECT_NEAR(inside->z, 7.6f, 0.35f);  // pushed out past the far face, by the agent's radius
    auto atOrigin = nav().nearestPoint(t.world, "Humanoid", Vec3(0, 0, 0), 1.0f);
    ASSERT_TRUE(atOrigin.has_value());
    EXPECT_LT(flatDistance(*atOrigin, Vec3(0, 0, 0)), 0.1f);
}

TEST_F(NavFromColliders, AgentWalksUpAHeightfieldSlope) {
    // 21 x 21 samples, 1 m apart, rising 0.1 m per column: 2 m over 20 m.
    std::vector<float> heights(21 * 21);
    // Samples are stored row by row, with the column running along x, so the ground height at x is
    // 0.1 * x.
    for (int row = 0; row < 21; ++row)
        for (int col = 0; col < 21; ++col) heights[row * 21 + col] = 0.1f * col;
    GameObject& ground = t.world.createObject("Hill");
    auto& hf = ground.addComponent<HeightfieldCollider>();
    HeightfieldGrid grid;
    grid.heights = heights.data();
    grid.columns = grid.rows = 21;
    grid.minHeight = 0.0f;
    grid.maxHeight = 2.0f;
    hf.setGrid(grid);
    source(ground, false);

    GameObject& o = t.world.createObject("Walker");
    o.transform().setPosition(Vec3(3, 0.3f, 10));
    auto& a = o.addComponent<NavMeshAgent>();
    a.radius = 0.4f;
    t.frames(1);
    ASSERT_TRUE(a.isOnNavMesh());
    a.setDestination(Vec3(17, 0, 10));
    t.seconds(8);
    const Vec3 p = o.transform().position();
    EXPECT_LT(flatDistance(p, Vec3(17, 0, 10)), 0.3f);
    // flatDistance ignores height, so y is checked apart: at x = 17 the slope is 1.7 m high.
    EXPECT_NEAR(p.y, 1.7f, 0.3f);  // standing on the slope, not at its foot
}

TEST_F(NavFromColliders, SourceWithoutAUsableColliderIsReported) {
    addGround(t.world);
    GameObject& o = t.world.createObject("Bare");
    source(o, true);
    t.world.createObject("Walker").addComponent<NavMeshAgent>();
    t.frames(2);
    // Two frames ran, yet one error is expected: the bare source is reported once, not every
    // frame.
    EXPECT_EQ(t.world.log().errorCount(), 1u);
    EXPECT_TRUE(t.world.findAllOfType<NavMeshAgent>().front()->isOnNavMesh());  // the ground still counts
}

}  // namespace
}  // namespace st::test
