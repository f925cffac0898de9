// Ray casts: nearest collider within the length and mask, triggers, origins inside colliders,
// all hits along a ray and sphere overlaps.
#include "PhysicsFixture.h"

namespace st::test {
namespace {

// Builds a row of walls along x and casts rays at them, varying length, direction, layer, trigger
// state and starting point. Most tests go through cast(), which turns a raycast into the object
// hit, or null for a miss, so an expectation can name the object directly. Further tests cast at
// moving bodies and character controllers, collect all hits along a ray, and gather the colliders
// a sphere touches.
struct RaycastTest : PhysicsScene, ::testing::Test {
    // Three walls across the x axis at x = 5, 10, 15.
    GameObject* near = nullptr;
    GameObject* middle = nullptr;
    GameObject* far = nullptr;
    void walls() {
        near = &staticBox("Near", Vec3(5, 0, 0), Vec3(1, 4, 4));
        middle = &staticBox("Middle", Vec3(10, 0, 0), Vec3(1, 4, 4));
        far = &staticBox("Far", Vec3(15, 0, 0), Vec3(1, 4, 4));
    }
    GameObject* cast(const Vec3& from, const Vec3& dir, float length, uint32_t mask = LayerTable::kDefaultRaycastMask,
                     RaycastHit* out = nullptr) {
        // The result goes to a local first, so on a miss the caller's hit keeps its old contents.
        RaycastHit h;
        if (!physics.raycast(from, dir, length, mask, &h)) return nullptr;
        if (out) *out = h;
        return h.gameObject();
    }
};

TEST_F(RaycastTest, NearestHitWithPointNormalAndDistance) {
    walls();
    RaycastHit h;
    // The direction has length 2, yet the distance below is in metres: the wall is 1 m thick
    // around x = 5, so its near face lies at 4.5. The 4.4 m ray further down stops just short of
    // it.
    EXPECT_EQ(cast(Vec3(0, 0, 0), Vec3(2, 0, 0), 100, LayerTable::kDefaultRaycastMask, &h), near);
    EXPECT_NEAR(h.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(h.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(h.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(h.collider, near->getComponent<BoxCollider>());
    // Too short, or pointing away.
    EXPECT_EQ(cast(Vec3(0, 0, 0), Vec3(1, 0, 0), 4.4f), nullptr);
    EXPECT_EQ(cast(Vec3(0, 0, 0), Vec3(-1, 0, 0), 100), nullptr);
}

TEST_F(RaycastTest, LayersAndTriggers) {
    walls();
    world.layers().setName(8, "Glass");
    near->setLayer(8);
    struct Case {
        const char* name;
        bool nearIsTrigger;
        bool hitTriggers;
        uint32_t mask;
        const char* expected;
    };
    // Each layer is one bit of the mask. Near is on layer 8, so clearing bit 8 hides it and Middle
    // is next, while a mask of bit 8 alone leaves only Near.
    const uint32_t all = LayerTable::kDefaultRaycastMask;
    const Case cases[] = {
        // A nearer collider the mask includes stops the ray, whatever else lies behind.
        {"other layer within the mask", false, true, all, "Near"},
        {"trigger within the mask", true, true, all, "Near"},
        // Masked out, or a trigger while queries skip triggers: the ray passes through.
        {"layer masked out", false, true, all & ~(1u << 8), "Middle"},
        {"only the glass layer", false, true, 1u << 8, "Near"},
        {"trigger, queries skip triggers", true, false, all, "Middle"},
        {"nothing in the mask", false, true, 1u << 20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written for every case, since the scene is shared and would otherwise
        // carry over the previous case's values. No step runs before the cast, so the query has to
        // see the change at once.
        near->getComponent<BoxCollider>()->setTrigger(c.nearIsTrigger);
        physics.queriesHitTriggers = c.hitTriggers;
        GameObject* hit = cast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100, c.mask);
        // A miss and a null expectation both become "nothing", so they compare as equal strings.
        EXPECT_EQ(hit ? hit->name() : std::string("nothing"), c.expected ? c.expected : "nothing");
    }
    // The default mask leaves out layer 2, "Ignore Raycast".
    physics.queriesHitTriggers = true;
    near->getComponent<BoxCollider>()->setTrigger(false);
    near->setLayer(LayerTable::kIgnoreRaycast);
    steps(1);
    EXPECT_EQ(cast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100), middle);
}

TEST_F(RaycastTest, ARayStartingInsideAColliderDoesNotHitIt) {
    walls();
    GameObject& ball = object("Ball", Vec3(10, 0, 0));
    ball.addComponent<SphereCollider>().setRadius(1.0f);
    GameObject& pill = object("Pill", Vec3(15, 0, 0));
    pill.addComponent<CapsuleCollider>();
    // A closed cube of triangles around x = 20.
    GameObject& mesh = object("Mesh", Vec3(20, 0, 0));
    std::vector<Vec3> v;
    // The three low bits of i pick the signs of x, y and z: i = 5 is binary 101 and gives the
    // corner (1, -1, 1). The triangle indices rely on this numbering.
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    // Counter-clockwise seen from outside.
    const std::vector<int> idx = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                  2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    mesh.addComponent<MeshCollider>().setMesh(v, idx);
    const Vec3 dir(1, 0, 0);
    // The ray starts in the middle of Near. The ball reaches x = 9, half a metre ahead of Middle's
    // face at 9.5, so it is the first collider hit.
    EXPECT_EQ(cast(Vec3(5, 0, 0), dir, 100), &ball) << "inside a box";
    EXPECT_EQ(cast(Vec3(10.2f, 0, 0), dir, 100), &pill) << "inside a sphere (and a box)";
    EXPECT_EQ(cast(Vec3(15, 0.3f, 0), dir, 100), &mesh) << "inside a capsule (and a box)";
    // The ray can only leave through the face at x = 21, which it meets from behind, and nothing
    // stands beyond it.
    EXPECT_EQ(cast(Vec3(20, 0, 0), dir, 100), nullptr) << "inside a closed mesh";
    // From outside the mesh is hit on its near face.
    RaycastHit h;
    EXPECT_EQ(cast(Vec3(17.5f, 0, 0), dir, 100, LayerTable::kDefaultRaycastMask, &h), &mesh);
    EXPECT_NEAR(h.point.x, 19.0f, 1e-3f);
    EXPECT_NEAR(h.normal.x, -1.0f, 1e-3f);
}

TEST_F(RaycastTest, RaysSeeBodiesAndControllersWhereTheyAre) {
    GameObject& crate = dynamicBox("Crate", Vec3(0, 10, 5));
    GameObject& man = object("Man", Vec3(0, 1, 10));
    man.addComponent<CharacterController>();
    // A collider added this frame is hit at once.
    EXPECT_EQ(cast(Vec3(0, 10, 0), Vec3(0, 0, 1), 100), &crate);
    EXPECT_EQ(cast(Vec3(0, 1, 0), Vec3(0, 0, 1), 100), &man);
    steps(25);  // the crate has fallen about 1.2 m
    RaycastHit h;
    EXPECT_EQ(cast(Vec3(0, 20, 5), Vec3(0, -1, 0), 100, LayerTable::kDefaultRaycastMask, &h), &crate);
    // The hit is compared with the transform after the fall, so a ray tested against a stale pose
    // would fail here. The crate's top face is 0.5 m above its centre.
    EXPECT_NEAR(h.point.y, crate.transform().position().y + 0.5f, 1e-3f);
    EXPECT_EQ(h.rigidbody(), crate.getComponent<RigidBody>());
}

TEST_F(RaycastTest, AllHitsAndSphereOverlaps) {
    walls();
    staticBox("Zone", Vec3(7, 0, 0), Vec3(1), true);
    // Names are compared in order, so the hits must come nearest first. Far's face at 14.5 lies
    // beyond the 12 m length, and the trigger Zone counts as a hit.
    const auto hits = physics.raycastAll(Vec3(0, 0, 0), Vec3(1, 0, 0), 12);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Zone", "Middle"}));
    EXPECT_NEAR(hits[1].distance, 6.5f, 1e-3f);

    // Sorting the names makes the checks independent of the order in which overlapSphere returns
    // colliders.
    auto overlapNames = [&](const Vec3& c, float r, uint32_t mask = LayerTable::kAllLayers) {
        std::vector<std::string> out;
        for (Collider* col : physics.overlapSphere(c, r, mask)) out.push_back(col->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere spans x from 4.8 to 7.2, and so reaches past Near's face at 5.5 and Zone's at
    // 6.5.
    EXPECT_EQ(overlapNames(Vec3(6, 0, 0), 1.2f), (std::vector<std::string>{"Near", "Zone"}));
    EXPECT_EQ(overlapNames(Vec3(10, 0, 0), 0.1f), (std::vector<std::string>{"Middle"})) << "inside";
    EXPECT_TRUE(overlapNames(Vec3(7.5f, 3, 0), 0.5f).empty());
    // The trigger setting governs overlaps as well as rays, so Zone drops out.
    physics.queriesHitTriggers = false;
    EXPECT_EQ(overlapNames(Vec3(6, 0, 0), 1.2f), (std::vector<std::string>{"Near"}));
}

}  // namespace
}  // namespace st::test
