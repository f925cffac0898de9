// The levels' bake step: every level's meshes land in the cache folder once; a second bake finds
// them there and builds nothing.
#include "ContentWorld.h"

#include "game/content/LevelNavBake.h"

#include <gtest/gtest.h>

#include <sstream>

namespace st::game::test {
namespace {

TEST(LevelNavBake, EveryLevelsMeshesAreBakedOnceIntoTheCache) {
    // Under the build tree: another clone's test run on the same machine bakes its own.
    const auto dir = std::filesystem::path(STOMPTOWN_BINARY_DIR) / "test-scratch/level-bake";
    std::filesystem::remove_all(dir);
    std::ostringstream first, second;
    EXPECT_EQ(bakeLevelNavMeshes(contentDir(), first, dir), 0) << first.str();
    size_t files = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) files += f.path().extension() == ".bin";
    EXPECT_GE(files, 10u) << first.str();  // a soldiers' mesh for each level, the brutes' where they are
    EXPECT_NE(first.str().find("Level10: Humanoid built"), std::string::npos) << first.str();
    EXPECT_EQ(bakeLevelNavMeshes(contentDir(), second, dir), 0);
    EXPECT_EQ(second.str().find(" built "), std::string::npos) << second.str();
    EXPECT_NE(second.str().find("Level1: Humanoid already cached"), std::string::npos) << second.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace st::game::test
