// The mission scenes of the content, run in the engine: the bus follows the giant to each of its
// three stops in turn and rests at the last with its routines and objects flat; walking into the
// mission point cuts to its camera, wakes its sleepers and, once every enemy is down, shows the
// banner and removes the point; shells dig craters into the bombardment's field while the number
// of objects stays flat.
#include "ContentWorld.h"

#include "engine/terrain/Terrain.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace st::game::test {
namespace {

struct Counts {
    size_t minObjects = SIZE_MAX, maxObjects = 0, maxRoutines = 0;
};

Counts watch(ContentWorld& c, double seconds) {
    Counts k;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        c.frames(1);
        k.minObjects = std::min(k.minObjects, c.world.objectCount());
        k.maxObjects = std::max(k.maxObjects, c.world.objectCount());
        k.maxRoutines = std::max(k.maxRoutines, c.world.routineCount());
    }
    return k;
}

std::vector<std::string> logs(const ContentWorld& c) {
    std::vector<std::string> out;
    for (const Json& e : c.trace.of("log")) out.push_back(e["text"].get<std::string>());
    return out;
}

void placeGiant(ContentWorld& c, const Vec3& at) {
    GameObject* giant = c.world.find("/Level/Giant");
    ASSERT_NE(giant, nullptr);
    giant->transform().setPosition(at);
}

TEST(MissionScenes, TheBusFollowsTheGiantToItsThreeStopsAndRestsWithFlatCounts) {
    ContentWorld c;
    ASSERT_TRUE(c.load("BusMission"));
    c.frames(2);
    // Past each stop along its street, so the bus, which keeps 9 m behind, stops at the post.
    const Vec3 beyond[] = {Vec3(28, 0, 22), Vec3(-2, 0, 28), Vec3(-28, 0, -22)};
    const std::vector<std::string> expected = {"hi0", "value of areayStop1", "hi1", "value of areayStop2", "hi2",
                                               "value of areayStop3"};
    for (int k = 0; k < 3; ++k) {
        placeGiant(c, beyond[k]);
        for (int s = 0; s < 40 && logs(c).size() < 2u * (k + 1); ++s) c.seconds(0.5);
        ASSERT_GE(logs(c).size(), 2u * (k + 1)) << "the bus did not reach stop " << k + 1;
        c.seconds(6.0);
    }
    EXPECT_EQ(logs(c), expected);
    // The passenger got off at the first stop and walked away; the drop-off panel showed.
    EXPECT_EQ(c.world.find("/Passenger"), nullptr);
    EXPECT_NE(std::find(c.shown().begin(), c.shown().end(), "BusCanvas/DropPanel"), c.shown().end());
    const Counts parked = watch(c, 120.0);
    EXPECT_LE(parked.maxRoutines, 2u);
    EXPECT_EQ(parked.minObjects, parked.maxObjects);
    EXPECT_EQ(logs(c).size(), 6u);
    EXPECT_TRUE(c.errors().empty()) << c.errors().front();
}

TEST(MissionScenes, TheMissionPointCutsWakesItsSleepersAndGoesWhenTheDistrictIsClear) {
    ContentWorld c;
    ASSERT_TRUE(c.load("Missions"));
    c.frames(2);
    const size_t awake = c.markersLeft();
    placeGiant(c, Vec3(0, 0, 6));
    c.frames(3);
    EXPECT_EQ(c.world.find("/Level/MainCamera"), nullptr);
    EXPECT_NE(c.world.find("/MissionPoint/MissionCamera"), nullptr);
    c.seconds(4.1);
    EXPECT_NE(c.world.find("/Level/MainCamera"), nullptr);
    EXPECT_EQ(c.markersLeft(), awake + 3);
    // Every enemy of the district down: the banner 2 s later, the point gone 4 s later.
    for (GameObject* m : c.world.findAllWithTag("Surrender")) m->setActive(false);
    c.seconds(2.2);
    EXPECT_NE(c.world.find("/MissionCanvas/MissionPointWon"), nullptr);
    EXPECT_NE(c.world.find("/Rewards/Capsule"), nullptr);
    // The level's own win stopped the clock at the same moment (and keeps it stopped): the
    // point's removal waits with it.
    EXPECT_EQ(c.world.timeScale(), 0.0f);
    c.seconds(3.0);
    EXPECT_NE(c.world.find("/MissionPoint"), nullptr);
    EXPECT_TRUE(c.errors().empty()) << c.errors().front();
}

TEST(MissionScenes, ShellsCraterTheFieldWhileTheObjectsStayFlat) {
    ContentWorld c;
    ASSERT_TRUE(c.load("Bombardment"));
    c.frames(2);
    const size_t base = c.world.objectCount();
    const Counts k = watch(c, 120.0);
    EXPECT_LE(k.maxObjects, base + 12);
    EXPECT_EQ(k.maxRoutines, 0u);
    Terrain* field = c.world.find("/Field")->getComponent<Terrain>();
    const TerrainData& d = field->terrainData();
    float lowest = 1.0f;
    for (int r = 0; r < d.heightmapHeight(); ++r)
        for (int col = 0; col < d.heightmapWidth(); ++col) lowest = std::min(lowest, d.heightSample(col, r));
    EXPECT_LT(lowest, 0.4f);  // from 0.525 (±0.03 of relief), craters 10/3 m deep of 20 m
    EXPECT_TRUE(c.errors().empty()) << c.errors().front();
}

}  // namespace
}  // namespace st::game::test
