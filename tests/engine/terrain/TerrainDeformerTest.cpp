// Craters dug by TerrainDeformer: the cone's depth at the centre, on its rim and exactly at its
// radius, the paint, craters by the map's edge and outside it, a bad layer number, a terrain
// without height extent, what the collider and the renderer see, and the development build's
// original maps.
#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainDeformer.h"
#include "helpers/Recorder.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace st::test {
namespace {

// A 64 m x 64 m terrain of 64 x 64 height samples and 64 x 64 texture samples with three layers,
// so a crater's arithmetic runs one sample per metre; 20 m of height extent, flat at half height.
class Craters : public ::testing::Test {
protected:
    void SetUp() override {
        TerrainDeformer::forgetOriginals();
        installPhysics(t.world);
        installTerrain(t.world);
    }
    void TearDown() override { TerrainDeformer::forgetOriginals(); }

    TerrainDeformer& make(float heightExtent = 20.0f, int layer = 2) {
        auto o = GameObject::create("Ground");
        auto& tr = o->addComponent<Terrain>();
        tr.size = Vec3(64, heightExtent, 64);
        tr.heightmapWidth = tr.heightmapHeight = 64;
        tr.alphamapWidth = tr.alphamapHeight = 64;
        tr.alphamapLayers = 3;
        tr.flatHeight = 0.5f;
        auto& d = o->addComponent<TerrainDeformer>();
        d.terrainDeformationTextureNum = layer;
        terrain = &tr;
        t.world.attach(o);
        t.frames(1);  // the deformer's first frame reads the maps
        return d;
    }
    TerrainData& data() { return terrain->terrainData(); }
    float h(int col, int row) { return data().heightSample(col, row); }
    std::vector<float> weights(int col, int row) { return data().getAlphamaps(col, row, 1, 1).value[0][0]; }
    // Log and error lines that contain the word.
    size_t logLines(const std::string& word) const {
        size_t n = 0;
        for (const char* type : {"log", "error"})
            for (const Json& e : trace.of(type)) n += e["text"].get<std::string>().find(word) != std::string::npos;
        return n;
    }

    TestWorld t;
    TraceLog trace{t.world};
    Terrain* terrain = nullptr;
    static constexpr float kDepth = (10.0f / 3.0f) / 20.0f;  // a 10 m crater's full depth, as a fraction
};

TEST_F(Craters, ACraterIsAConeFullyDeepAtItsCentreShallowOnItsRimAndUntouchedAtItsRadius) {
    TerrainDeformer& d = make();
    d.DestroyTerrain(Vec3(32, 10, 32), 10.0f);
    // The block is 10 x 10 samples from (27, 27); its centre sample (32, 32) goes the full depth.
    EXPECT_NEAR(h(32, 32), 0.5f - kDepth, 1e-5f);
    // Exactly 5 m (the radius) from the centre: kept. (27, 32) is 5 m along x, (28, 29) is 4 m
    // along x and 3 m along z.
    EXPECT_FLOAT_EQ(h(27, 32), 0.5f);
    EXPECT_FLOAT_EQ(h(28, 29), 0.5f);
    // Just inside the rim, sqrt(20) m out: lowered by (r - d) / r + 10..20 % of the full depth.
    const float k = (5.0f - std::sqrt(20.0f)) / 5.0f;
    const float rim = 0.5f - h(28, 30);
    EXPECT_GE(rim, kDepth * (k + 0.1f) - 1e-5f);
    EXPECT_LE(rim, kDepth * (k + 0.2f) + 1e-5f);
    // Outside the block nothing changes, nor past the crater's far edge inside it.
    EXPECT_FLOAT_EQ(h(26, 32), 0.5f);
    EXPECT_FLOAT_EQ(h(37, 32), 0.5f);

    // The paint: 15 m across from (25, 25), layer 2 alone inside 7.5 m, untouched beyond.
    EXPECT_EQ(weights(32, 32), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(weights(39, 32), (std::vector<float>{0, 0, 1}));   // 7 m
    EXPECT_EQ(weights(25, 32), (std::vector<float>{0, 0, 1}));   // 7 m the other way
    EXPECT_EQ(weights(26, 27), (std::vector<float>{1, 0, 0}));   // 7.8 m, inside the block
    EXPECT_EQ(weights(32, 41), (std::vector<float>{1, 0, 0}));   // outside the block

    // The roughness differs from sample to sample: the ring at 1 m is not one height.
    std::vector<float> ring = {h(31, 32), h(33, 32), h(32, 31), h(32, 33), h(31, 31), h(33, 33)};
    std::sort(ring.begin(), ring.end());
    EXPECT_GT(ring.back(), ring.front());

    // The crater goes to the trace.
    EXPECT_EQ(trace.of("crater"), (std::vector<Json>{Json{{"object", "Ground"}, {"x", 32.0}, {"z", 32.0}, {"size", 10.0}}}));
}

TEST_F(Craters, TheColliderFeelsTheCraterAtTheNextRayAndTheRendererGetsOnlyTheTwoBlocks) {
    TerrainDeformer& d = make();
    const uint64_t before = data().version();
    auto groundUnder = [&](float x, float z) {
        RaycastHit hit;
        EXPECT_TRUE(t.world.system<PhysicsSystem>()->raycast(Vec3(x, 100, z), Vec3(0, -1, 0), 300.0f,
                                                              LayerTable::kAllLayers, &hit));
        return hit.point.y;
    };
    // Sample column 32 lies at x = 32 * 64 / 63 m on the collider's grid.
    const float x = 32.0f * 64.0f / 63.0f;
    EXPECT_NEAR(groundUnder(x, x), 10.0f, 1e-3f);
    d.DestroyTerrain(Vec3(32, 10, 32), 10.0f);
    EXPECT_NEAR(groundUnder(x, x), (0.5f - kDepth) * 20.0f, 1e-3f);  // no frame in between
    const auto edits = data().editsSince(before);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].map, TerrainMap::Heights);
    EXPECT_EQ((std::vector<int>{edits[0].x, edits[0].y, edits[0].width, edits[0].height}),
              (std::vector<int>{27, 27, 10, 10}));
    EXPECT_EQ(edits[1].map, TerrainMap::Alphamaps);
    EXPECT_EQ((std::vector<int>{edits[1].x, edits[1].y, edits[1].width, edits[1].height}),
              (std::vector<int>{25, 25, 15, 15}));
}

TEST_F(Craters, CratersDeepenEachOtherDownToTheBaseAndNoFurther) {
    TerrainDeformer& d = make();
    d.DestroyTerrain(Vec3(32, 10, 32), 10.0f);
    d.DestroyTerrain(Vec3(32, 10, 32), 10.0f);
    EXPECT_NEAR(h(32, 32), 0.5f - 2 * kDepth, 1e-5f);
    for (int i = 0; i < 3; ++i) d.DestroyTerrain(Vec3(32, 10, 32), 10.0f);
    EXPECT_FLOAT_EQ(h(32, 32), 0.0f);
    for (int col = 27; col < 37; ++col)
        for (int row = 27; row < 37; ++row) EXPECT_GE(h(col, row), 0.0f);
}

TEST_F(Craters, ACraterByTheMapsEdgeKeepsThePartOnTheMap) {
    TerrainDeformer& d = make();
    struct Case {
        Vec3 at;
        int col, row;   // a sample that must sink the full depth
        int keptCol, keptRow;  // one on the map but outside the crater's circle
    };
    const Case cases[] = {
        {Vec3(0, 10, 0), 0, 0, 4, 4},          // the first corner: the block starts at (-5, -5)
        {Vec3(63, 10, 63), 63, 63, 59, 59},    // the far corner: the block reaches (68, 68)
        {Vec3(0, 10, 40), 0, 40, 0, 35},       // one edge
    };
    for (const Case& c : cases) {
        d.DestroyTerrain(c.at, 10.0f);
        EXPECT_NEAR(h(c.col, c.row), 0.5f - kDepth, 1e-5f) << c.at.x << "," << c.at.z;
        EXPECT_FLOAT_EQ(h(c.keptCol, c.keptRow), 0.5f) << c.at.x << "," << c.at.z;
        EXPECT_EQ(weights(c.col, c.row), (std::vector<float>{0, 0, 1}));
    }
    EXPECT_EQ(trace.of("crater").size(), 3u);
    // Wholly off the map: nothing dug, nothing refused, no crater in the trace.
    const uint64_t v = data().version();
    d.DestroyTerrain(Vec3(200, 10, -90), 10.0f);
    EXPECT_EQ(data().version(), v);
    EXPECT_EQ(logLines("refused"), 0u);
    EXPECT_EQ(trace.of("crater").size(), 3u);
}

TEST_F(Craters, ALayerNumberOutsideTheMapZeroesEveryLayerOfTheDisc) {
    for (int layer : {3, -1}) {
        TerrainDeformer& d = make(20.0f, layer);
        d.DestroyTerrain(Vec3(32, 10, 32), 10.0f);
        EXPECT_EQ(weights(32, 32), (std::vector<float>{0, 0, 0})) << layer;
        EXPECT_EQ(weights(32, 41), (std::vector<float>{1, 0, 0})) << layer;
        EXPECT_NEAR(h(32, 32), 0.5f - kDepth, 1e-5f) << layer;  // the crater itself is dug
        t.world.destroy(terrain->gameObject());
    }
}

TEST_F(Craters, ATerrainWithoutHeightExtentSkipsTheCraterWithOneLogLine) {
    TerrainDeformer& d = make(0.0f);
    d.DestroyTerrain(Vec3(32, 0, 32), 10.0f);
    EXPECT_FLOAT_EQ(h(32, 32), 0.5f);
    EXPECT_EQ(logLines("has no height extent"), 1u);
    EXPECT_EQ(weights(32, 32), (std::vector<float>{0, 0, 1}));  // the paint needs no height
    d.DestroyTerrain(Vec3(20, 0, 20), 10.0f);
    EXPECT_EQ(logLines("has no height extent"), 2u);
}

TEST_F(Craters, ADevelopmentBuildWritesTheFirstOriginalsBackWhenItsDeformerGoes) {
    t.world.developmentBuild = true;
    TerrainDeformer& first = make();
    first.DestroyTerrain(Vec3(32, 10, 32), 10.0f);
    ASSERT_LT(h(32, 32), 0.5f);
    // A second deformer starts on the cratered terrain; the first goes (a scene change takes it).
    auto& second = terrain->gameObject().addComponent<TerrainDeformer>();
    t.frames(1);
    terrain->gameObject().destroyComponent(first);
    t.frames(1);
    EXPECT_FLOAT_EQ(h(32, 32), 0.5f);
    EXPECT_EQ(weights(32, 32), (std::vector<float>{1, 0, 0}));
    second.DestroyTerrain(Vec3(20, 10, 20), 10.0f);
    ASSERT_LT(h(20, 20), 0.5f);
    // The second was started on a cratered map, and still writes back the first start's copy.
    t.world.quit();
    EXPECT_FLOAT_EQ(h(20, 20), 0.5f);
}

TEST_F(Craters, OtherBuildsKeepNoCopyAndWriteNothingBack) {
    TerrainDeformer& d = make();
    d.DestroyTerrain(Vec3(32, 10, 32), 10.0f);
    const float dug = h(32, 32);
    t.world.quit();
    terrain->gameObject().destroyComponent(d);
    t.frames(1);
    EXPECT_FLOAT_EQ(h(32, 32), dug);
}

}  // namespace
}  // namespace st::test
