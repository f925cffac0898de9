/*
 * Checks the block reads and writes of a terrain's height and texture-weight maps, the refusal of
 * bad blocks, height sampling in world space and the list of edits a renderer follows. Each test
 * starts from the small terrain the fixture sets up, changes it through setHeights or setAlphamaps
 * and reads it back through the matching getter, sampleHeight or editsSince. The version number
 * ties these together: accepted writes are listed under it, and refused ones must leave it alone.
 * A refusal shows in the returned error text and in the fixture's log, so the tests look at both.
 */
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace st::test {
namespace {

// Maps of 11 x 6 height samples and 8 x 4 texture samples with 3 layers, reporting to a log.
class TerrainDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 11 columns span 100 m and the 6 rows 50 m, so 10 and 5 gaps put samples 10 m apart
        // on both axes. Width and height differ on both maps, which makes a swapped row and column
        // show up.
        data.resize(11, 6, 8, 4, 3, Vec3(100, 20, 50), 0.25f);
        data.setLog(&log);
    }
    // The order of these members matters: trace is built from clock and log from trace, and data,
    // which is handed the log's address, is destroyed before it.
    Clock clock;
    Trace trace{clock};
    Log log{trace};
    TerrainData data;
};

TEST_F(TerrainDataTest, BlocksRoundTripAndLeaveTheRestAlone) {
    // [row z][column x]: 4 columns x 2 rows at column 3, row 2.
    const HeightBlock written = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}};
    // The call takes column then row, while the block is indexed row first; its size comes from
    // the block itself.
    ASSERT_TRUE(data.setHeights(3, 2, written));
    auto whole = data.getHeights(0, 0, 11, 6);
    ASSERT_TRUE(whole.ok());
    ASSERT_EQ(whole.value.size(), 6u);
    ASSERT_EQ(whole.value[0].size(), 11u);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 11; ++col) {
            // Row 3, column 6 is the block's last sample and maps to written[1][3], 0.8.
            const bool inside = row >= 2 && row < 4 && col >= 3 && col < 7;
            EXPECT_FLOAT_EQ(whole.value[row][col], inside ? written[row - 2][col - 3] : 0.25f) << row << "," << col;
        }
    EXPECT_EQ(data.getHeights(3, 2, 4, 2).value, written);
    // The array physics reads is the same map, row-major.
    EXPECT_FLOAT_EQ(data.heightArray()[3 * 11 + 6], 0.8f);

    AlphaBlock paint(2, std::vector<std::vector<float>>(3, {0.0f, 0.0f, 1.0f}));
    // One uneven sample at the block's end tells rows, columns and layers apart. It lands on (5 +
    // 2, 2 + 1) = (7, 3), the last sample of the 8 x 4 map.
    paint[1][2] = {0.2f, 0.3f, 0.5f};
    ASSERT_TRUE(data.setAlphamaps(5, 2, paint));
    EXPECT_EQ(data.getAlphamaps(5, 2, 3, 2).value, paint);
    const auto around = data.getAlphamaps(4, 1, 1, 1).value;
    EXPECT_EQ(around[0][0], (std::vector<float>{1.0f, 0.0f, 0.0f}));  // untouched: all weight on layer 0
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(TerrainDataTest, HeightsAreClampedToTheExtent) {
    // Values out of range are accepted and clamped, not refused: -0.5 is stored as 0 and 1.5 as 1.
    ASSERT_TRUE(data.setHeights(0, 0, HeightBlock{{-0.5f, 1.5f, 0.75f}}));
    EXPECT_EQ(data.getHeights(0, 0, 3, 1).value, (HeightBlock{{0.0f, 1.0f, 0.75f}}));
}

TEST_F(TerrainDataTest, BlocksReachingOutsideAreRefusedUntouched) {
    // 0.9 differs from the flat 0.25, so a write that was refused only halfway would show in the
    // final comparison.
    auto heights = [](int w, int h) { return HeightBlock(h, std::vector<float>(w, 0.9f)); };
    auto alphas = [](int w, int h, int layers) {
        return AlphaBlock(h, std::vector<std::vector<float>>(w, std::vector<float>(layers, 0.5f)));
    };
    // The reason is a word the message must contain, which pins the check that refused without
    // fixing the wording. An accepted call returns no message and so fails the search. The huge
    // read starts at column 1, where adding column and width as int would overflow.
    struct Case {
        const char* what;
        std::function<std::string()> op;  // the refusal's message, empty when accepted
        const char* reason;
    } cases[] = {
        {"read, negative column", [&] { return data.getHeights(-1, 0, 2, 2).error; }, "before"},
        {"read, negative row", [&] { return data.getHeights(0, -3, 2, 2).error; }, "before"},
        {"read past the width", [&] { return data.getHeights(9, 0, 3, 1).error; }, "width"},
        {"read past the height", [&] { return data.getHeights(0, 5, 1, 2).error; }, "height"},
        {"read of an empty block", [&] { return data.getHeights(2, 2, 0, 3).error; }, "empty"},
        {"read of a huge block", [&] { return data.getHeights(1, 1, 0x7fffffff, 1).error; }, "width"},
        {"write, negative column", [&] { return data.setHeights(-2, 1, heights(3, 1)).error; }, "before"},
        {"write past the width", [&] { return data.setHeights(10, 0, heights(2, 2)).error; }, "width"},
        {"write past the height", [&] { return data.setHeights(0, 4, heights(2, 3)).error; }, "height"},
        {"write of an empty block", [&] { return data.setHeights(0, 0, HeightBlock{}).error; }, "empty"},
        {"write of ragged rows", [&] { return data.setHeights(0, 0, HeightBlock{{0.1f, 0.2f}, {0.3f}}).error; },
         "rows"},
        {"texture read past the width", [&] { return data.getAlphamaps(6, 0, 3, 1).error; }, "width"},
        {"texture read, negative row", [&] { return data.getAlphamaps(0, -1, 1, 1).error; }, "before"},
        {"texture write past the height", [&] { return data.setAlphamaps(0, 3, alphas(1, 2, 3)).error; }, "height"},
        {"texture write, too few layers", [&] { return data.setAlphamaps(0, 0, alphas(2, 2, 2)).error; }, "layer"},
        {"texture write, too many layers", [&] { return data.setAlphamaps(0, 0, alphas(1, 1, 4)).error; }, "layer"},
        {"texture write of an empty block", [&] { return data.setAlphamaps(0, 0, AlphaBlock{}).error; }, "empty"},
    };
    const auto heightsBefore = data.getHeights(0, 0, 11, 6).value;
    const auto alphasBefore = data.getAlphamaps(0, 0, 8, 4).value;
    const uint64_t version = data.version();
    unsigned errors = log.errorCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = c.op();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The expected count runs on from case to case, so reads have to log their refusals just
        // as writes do.
        EXPECT_EQ(log.errorCount(), ++errors);  // one error line per refusal
    }
    EXPECT_EQ(data.version(), version);
    EXPECT_EQ(data.getHeights(0, 0, 11, 6).value, heightsBefore);
    EXPECT_EQ(data.getAlphamaps(0, 0, 8, 4).value, alphasBefore);
    // Blocks that exactly fill a map's far corner are fine.
    EXPECT_TRUE(data.getHeights(9, 4, 2, 2).ok());
    EXPECT_TRUE(data.setAlphamaps(7, 3, alphas(1, 1, 3)).ok());
}

TEST_F(TerrainDataTest, SampleHeightIsBilinearInWorldSpace) {
    // An offset on all three axes makes the sampler subtract x and z and add y.
    data.setPosition(Vec3(10, -5, 20));
    // A plane rising 0.05 per column and 0.1 per row: bilinear sampling reproduces it exactly.
    HeightBlock plane(6, std::vector<float>(11));
    // The plane peaks at 0.05 * 10 + 0.1 * 5 = 1 in the far corner, so clamping does not bend it.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 11; ++col) plane[row][col] = 0.05f * col + 0.1f * row;
    ASSERT_TRUE(data.setHeights(0, 0, plane));
    // Samples are 10 m apart along x and z; a fraction of 1 is 20 m.
    auto expected = [](float x, float z) { return -5.0f + 20.0f * (0.05f * (x - 10) / 10 + 0.1f * (z - 20) / 10); };
    // Corners, an exact sample, a cell's centre and uneven fractions. (35, 45) is column 2.5, row
    // 2.5: 0.125 + 0.25 = 0.375 of 20 m, less 5, gives 2.5 m.
    const Vec2 points[] = {{10, 20}, {110, 70}, {30, 40}, {35, 45}, {47.5f, 61.25f}, {109, 21}};
    for (const Vec2& p : points)
        EXPECT_NEAR(data.sampleHeight(Vec3(p.x, 100, p.y)), expected(p.x, p.y), 1e-4f) << p.x << "," << p.y;
    // A bump at one sample rises the surface by a quarter halfway to the next samples.
    data.setHeights(3, 2, HeightBlock{{plane[2][3] + 0.4f}});
    // (45, 45) is column 3.5, row 2.5, where the raised sample is one of four with weight 0.25:
    // 0.25 * 8 m adds 2 m.
    EXPECT_NEAR(data.sampleHeight(Vec3(45, 0, 45)), expected(45, 45) + 0.25f * 0.4f * 20.0f, 1e-4f);
    // Outside the terrain the edge is read.
    EXPECT_NEAR(data.sampleHeight(Vec3(-50, 0, 20)), expected(10, 20), 1e-4f);
    EXPECT_NEAR(data.sampleHeight(Vec3(300, 0, 500)), expected(110, 70), 1e-4f);
}

TEST_F(TerrainDataTest, EditsListTheirRectanglesForTheRenderer) {
    const uint64_t start = data.version();
    data.setHeights(2, 1, HeightBlock(3, std::vector<float>(4, 0.5f)));
    data.setHeights(-1, 0, HeightBlock{{0.5f}});  // refused: not listed
    data.setAlphamaps(1, 2, AlphaBlock(1, std::vector<std::vector<float>>(2, {0, 1, 0})));
    auto edits = data.editsSince(start);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].map, TerrainMap::Heights);
    EXPECT_EQ((std::vector<int>{edits[0].x, edits[0].y, edits[0].width, edits[0].height}),
              (std::vector<int>{2, 1, 4, 3}));
    EXPECT_EQ(edits[1].map, TerrainMap::Alphamaps);
    EXPECT_EQ((std::vector<int>{edits[1].x, edits[1].y, edits[1].width, edits[1].height}),
              (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(edits[1].version, data.version());
    // The version passed in is itself excluded, so a renderer that is up to date gets nothing.
    EXPECT_TRUE(data.editsSince(data.version()).empty());

    // A renderer that fell far behind is told to redraw both maps whole.
    for (int i = 0; i < 300; ++i) data.setHeights(0, 0, HeightBlock{{0.01f * (i % 50)}});
    // The 300 writes outrun the rectangles that are kept, so the answer opens with both maps
    // whole, although those writes touched heights alone.
    auto late = data.editsSince(start);
    ASSERT_GE(late.size(), 2u);
    EXPECT_EQ((std::vector<int>{late[0].x, late[0].y, late[0].width, late[0].height}),
              (std::vector<int>{0, 0, 11, 6}));
    EXPECT_EQ(late[1].map, TerrainMap::Alphamaps);
    EXPECT_EQ(late[1].width, 8);
    EXPECT_EQ(late.back().version, data.version());
}

}  // namespace
}  // namespace st::test
