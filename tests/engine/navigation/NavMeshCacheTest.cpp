/*
 * Checks when a navigation mesh is built, loaded from disk or taken from memory, mainly by reading
 * the navigation system's counters. The tests lay out the same small street in one or more worlds,
 * point the cache at a directory, step a few frames and compare builds with loads. A new world
 * over a directory used before can only get its mesh from the files, while a scene swap inside one
 * world can also use memory. The cache directory has to be set before the first frames are stepped
 * or a bake is run. Other tests edit the bytes of a saved file, or use the cache without a world.
 */
#include "NavFixture.h"

#include "engine/navigation/NavBake.h"

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <functional>

namespace st::test {
namespace {

// A street scene made the same way in every world: ground, two blocks and an agent.
void buildStreet(World& w, float blockX = 6.0f) {
    // The layout must come out identical on every call with the same blockX, because the tests
    // count on an equal street finding the mesh that was saved for it.
    addGround(w);
    addBox(w, "BlockA", Vec3(-blockX, 4, 0), Vec3(6, 8, 30), true);
    addBox(w, "BlockB", Vec3(blockX, 4, 0), Vec3(6, 8, 30), true);
    // The walker stands at x = 0, midway between the blocks for any blockX. It keeps the default
    // agent type, so a street alone needs a mesh for one type.
    GameObject& o = w.createObject("Walker");
    o.transform().setPosition(Vec3(0, 0, -12));
    o.addComponent<NavMeshAgent>();
}

struct StreetRun {
    NavigationSystem::Stats stats;
    bool agentPlaced = false;
};

// One world from scratch over the shared cache directory, stepped until agents have joined.
StreetRun runStreet(const std::filesystem::path& dir, float blockX = 6.0f) {
    // The world, and the memory half of its cache with it, is gone when this function returns.
    // Whatever a later run finds must therefore have come through dir.
    TestWorld t;
    installNavigation(t.world);
    t.world.system<NavigationSystem>()->cache().setDirectory(dir);
    buildStreet(t.world, blockX);
    t.frames(2);
    StreetRun r;
    // The stats are copied out, as the system they belong to ends with the world.
    r.stats = t.world.system<NavigationSystem>()->stats();
    r.agentPlaced = t.world.findAllOfType<NavMeshAgent>().front()->isOnNavMesh();
    return r;
}

size_t meshFiles(const std::filesystem::path& dir) {
    size_t n = 0;
    // A directory that was never created counts as zero files; directory_iterator would throw on a
    // missing path.
    if (std::filesystem::exists(dir))
        for (auto& e : std::filesystem::directory_iterator(dir)) n += e.path().extension() == ".bin";
    return n;
}

TEST(NavMeshCache, SameInputLoadsChangedInputRebuilds) {
    const auto dir = freshCacheDir();
    const StreetRun first = runStreet(dir);
    EXPECT_EQ(first.stats.builds, 1);  // only the agent type in use
    EXPECT_EQ(first.stats.diskLoads, 0);
    EXPECT_TRUE(first.agentPlaced);
    EXPECT_EQ(meshFiles(dir), 1u);

    const StreetRun second = runStreet(dir);
    EXPECT_EQ(second.stats.builds, 0);
    EXPECT_EQ(second.stats.diskLoads, 1);
    EXPECT_TRUE(second.agentPlaced);

    // blockX places both blocks, so their centres go from 12 m apart to 13 m. That is enough to
    // make the saved mesh no match.
    const StreetRun moved = runStreet(dir, 6.5f);  // one block a little further out
    EXPECT_EQ(moved.stats.builds, 1);
    EXPECT_EQ(moved.stats.diskLoads, 0);
    // The mesh of the first layout stays on disk beside the new one.
    EXPECT_EQ(meshFiles(dir), 2u);
}

TEST(NavMeshCache, RestartInTheSameWorldTakesTheMeshFromMemory) {
    const auto dir = freshCacheDir();
    TestWorld t;
    installNavigation(t.world);
    NavigationSystem& nav = *t.world.system<NavigationSystem>();
    nav.cache().setDirectory(dir);
    buildStreet(t.world);
    t.frames(2);
    ASSERT_EQ(nav.stats().builds, 1);
    std::filesystem::remove_all(dir);  // memory alone must serve the restart

    // The new scene holds the same street, so its mesh is the one already in memory. The counters
    // run on across the swap: builds stays at 1 and memoryLoads goes from 0 to 1.
    t.world.requestSceneSwap([&] { buildStreet(t.world); });
    t.frames(2);
    EXPECT_EQ(nav.stats().builds, 1);
    EXPECT_EQ(nav.stats().memoryLoads, 1);
    EXPECT_TRUE(t.world.findAllOfType<NavMeshAgent>().front()->isOnNavMesh());
}

TEST(NavMeshCache, SourcesChangingMidSceneWaitForTheNextScene) {
    TestWorld t;
    installNavigation(t.world);
    NavigationSystem& nav = *t.world.system<NavigationSystem>();
    nav.cache().setDirectory(freshCacheDir());
    buildStreet(t.world);
    t.frames(2);
    ASSERT_EQ(nav.stats().builds, 1);
    // A block knocked down during play: no build on the main loop.
    t.world.destroy(*t.world.find("BlockA"));
    t.frames(2);
    EXPECT_EQ(nav.stats().builds, 1);
    EXPECT_TRUE(t.world.findAllOfType<NavMeshAgent>().front()->isOnNavMesh());
    // The next scene is gathered afresh.
    t.world.requestSceneSwap([&] {
        // The street is laid out in full and then loses BlockA before the scene is gathered. With
        // both blocks left standing it would match the first mesh and come from memory, and builds
        // would stay at 1.
        buildStreet(t.world);
        t.world.destroy(*t.world.find("BlockA"));
    });
    t.frames(2);
    EXPECT_EQ(nav.stats().builds, 2);
}

// The file's header: magic, key, payload size, payload checksum (8 bytes each).
constexpr size_t kHeader = 32;

std::vector<unsigned char> readAll(const std::filesystem::path& file) {
    // A file that can't be opened gives an empty vector, not an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read straight after.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
}

// Writes a payload with a checksum that matches it, as a damaged build or a hostile file would.
void writeWithMatchingChecksum(const std::filesystem::path& file, std::vector<unsigned char> bytes) {
    // The sum covers the payload alone, so edits to the header don't change it. The bytes must
    // hold at least kHeader, or the subtraction wraps round to a huge size.
    const uint64_t sum = NavMeshCache::checksum(bytes.data() + kHeader, bytes.size() - kHeader);
    // Offset 24 is the fourth 8-byte field, the checksum.
    std::memcpy(bytes.data() + 24, &sum, 8);
    writeAll(file, bytes);
}

template <class T>
void put(std::vector<unsigned char>& bytes, size_t at, T value) {
    // memcpy writes at any offset, aligned or not. T sets how many bytes are overwritten, so
    // callers name it where the literal's own type would have the wrong width.
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

TEST(NavMeshCache, DamagedFilesAreRebuilt) {
    const auto dir = freshCacheDir();
    runStreet(dir);
    ASSERT_EQ(meshFiles(dir), 1u);
    const auto file = std::filesystem::directory_iterator(dir)->path();
    const std::vector<unsigned char> good = readAll(file);
    // The edits below reach into the Detour header at the start of the payload, so the file must
    // be longer than both headers together.
    ASSERT_GT(good.size(), kHeader + sizeof(dtMeshHeader));
    const size_t payload = good.size() - kHeader;
    // Each edit works on a fresh copy of the good bytes, so the cases don't add up.
    auto changed = [&](auto edit) {
        std::vector<unsigned char> b = good;
        edit(b);
        return b;
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"truncated", [&] { std::filesystem::resize_file(file, good.size() / 2); }},
        {"another key inside", [&] { writeAll(file, changed([](auto& b) { b[8] ^= 0x5a; })); }},
        {"not a mesh file", [&] { std::ofstream(file, std::ios::trunc) << "hello"; }},
        {"the old layout's magic", [&] { writeAll(file, changed([](auto& b) { b[7] = '1'; })); }},
        {"one payload byte flipped", [&] { writeAll(file, changed([&](auto& b) { b[kHeader + payload / 2] ^= 1; })); }},
        {"two words swapped", [&] {
             writeAll(file, changed([&](auto& b) {
                 // Payload bytes 64 to 71 trade places with 72 to 79. The words and their plain
                 // sum stay the same, so the checksum has to depend on order to notice.
                 std::swap_ranges(b.begin() + kHeader + 64, b.begin() + kHeader + 72, b.begin() + kHeader + 72);
             }));
         }},
        {"header claims 2 GiB", [&] { writeAll(file, changed([](auto& b) { put<uint64_t>(b, 16, 1ull << 31); })); }},
        {"header claims less than the file holds",
         [&] { writeAll(file, changed([&](auto& b) { put<uint64_t>(b, 16, payload - 4); })); }},
        {"bytes after the payload", [&] { writeAll(file, changed([](auto& b) { b.push_back(0); })); }},
        {"only the header", [&] { writeAll(file, std::vector<unsigned char>(good.begin(), good.begin() + kHeader)); }},
        // Damage that carries a matching checksum still never reaches Detour.
        {"checksummed: polygon count beyond the data",
         [&] { writeWithMatchingChecksum(file, changed([](auto& b) { put<int>(b, kHeader + 24, 1 << 20); })); }},
        {"checksummed: a vertex index past the vertices", [&] {
             writeWithMatchingChecksum(file, changed([&](auto& b) {
                 dtMeshHeader h;
                 std::memcpy(&h, b.data() + kHeader, sizeof h);
                 // Detour puts the vertices after its header, rounded up to 4 bytes, at three
                 // floats or 12 bytes each, and the polygons follow. With a 100-byte header and 10
                 // vertices the first polygon is at 32 + 100 + 120 = 252.
                 const size_t polys = kHeader + ((sizeof(dtMeshHeader) + 3) & ~size_t(3)) + 12 * h.vertCount;
                 put<unsigned short>(b, polys + offsetof(dtPoly, verts), 0xfff0);
             }));
         }},
        {"checksummed: payload cut short with the size to match", [&] {
             auto b = good;
             b.resize(kHeader + payload - 16);
             // Size field and checksum both agree with the shortened file: a payload of 1000 bytes
             // becomes 984 in a file of 1016. Only the counts inside the mesh header still tell
             // that 16 bytes are gone.
             put<uint64_t>(b, 16, payload - 16);
             writeWithMatchingChecksum(file, b);
         }},
    };
    // Every case expects the good file at the path when it starts; the rebuild in the case before
    // has put it back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        const StreetRun r = runStreet(dir);
        EXPECT_EQ(r.stats.builds, 1);
        EXPECT_TRUE(r.agentPlaced);
        // The rebuild replaced the file: the next run loads it again.
        EXPECT_EQ(runStreet(dir).stats.diskLoads, 1);
        // Equal bytes also show that building the same street twice gives the same mesh.
        EXPECT_EQ(readAll(file), good);
    }
}

TEST(NavMeshCache, AnUnwritableDirectoryCostsOnlyTheFile) {
    const auto dir = freshCacheDir();
    std::filesystem::create_directories(dir.parent_path());
    // A plain file at this path keeps a directory from being created there, whatever rights the
    // test runs with. Its parent must exist first, since ofstream creates no directories.
    std::ofstream(dir) << "a file where the cache directory should be";
    const StreetRun first = runStreet(dir);
    EXPECT_EQ(first.stats.builds, 1);
    EXPECT_TRUE(first.agentPlaced);
    EXPECT_EQ(runStreet(dir).stats.builds, 1);  // nothing was saved, so it builds again
    std::filesystem::remove(dir);
}

TEST(NavMeshCache, MemoryKeepsTheNewestMeshesAndFilesKeepAll) {
    const auto dir = freshCacheDir();
    NavMeshCache cache(dir);
    // Three more than the limit, so the earliest keys are pushed out of memory: with a limit of 8,
    // n would be 11 and keys 1 to 3 would go.
    const uint64_t n = NavMeshCache::kMemoryLimit + 3;
    for (uint64_t key = 1; key <= n; ++key) ASSERT_TRUE(cache.store(key, std::vector<unsigned char>(8, key)));
    EXPECT_EQ(cache.find(n)->source, NavMeshCache::Source::Memory);
    auto oldest = cache.find(1);
    ASSERT_TRUE(oldest.has_value());
    EXPECT_EQ(oldest->source, NavMeshCache::Source::Disk);
    EXPECT_EQ(*oldest->data, std::vector<unsigned char>(8, 1));
    // Without a directory there is no file to fall back on, so a key pushed out of memory is not
    // found at all.
    NavMeshCache memoryOnly;
    for (uint64_t key = 1; key <= n; ++key) memoryOnly.store(key, std::vector<unsigned char>(4, key));
    EXPECT_FALSE(memoryOnly.find(1).has_value());
    EXPECT_TRUE(memoryOnly.find(n).has_value());
}

TEST(NavMeshCache, BakeWritesEveryAgentTypeSoLevelsOnlyLoad) {
    const auto dir = freshCacheDir();
    {
        // This world lives only inside the braces, so the one below starts with an empty memory
        // and has to read the files.
        TestWorld t;
        installNavigation(t.world);
        t.world.system<NavigationSystem>()->cache().setDirectory(dir);
        buildStreet(t.world);
        auto baked = bakeNavMeshes(t.world);
        // One mesh per agent type, though the only agent in the street uses the default one.
        ASSERT_EQ(baked.size(), 2u);
        for (auto& e : baked) {
            SCOPED_TRACE(e.agentType);
            EXPECT_TRUE(e.ok) << e.error;
            EXPECT_TRUE(e.built);
            EXPECT_GT(e.polygonCount, 0);
            EXPECT_TRUE(std::filesystem::exists(e.file));
        }
        // Baking again finds the files in place.
        for (auto& e : bakeNavMeshes(t.world)) EXPECT_FALSE(e.built) << e.agentType;
    }
    TestWorld t;
    installNavigation(t.world);
    NavigationSystem& nav = *t.world.system<NavigationSystem>();
    nav.cache().setDirectory(dir);
    buildStreet(t.world);
    GameObject& brute = t.world.createObject("Brute");
    brute.transform().setPosition(Vec3(0, 0, 17));
    // The type is set before the first frame, when agents join. Two types are now in use, hence
    // two disk loads below.
    brute.addComponent<NavMeshAgent>().agentType = "Giant";
    t.frames(2);
    EXPECT_EQ(nav.stats().builds, 0);
    EXPECT_EQ(nav.stats().diskLoads, 2);
    EXPECT_TRUE(brute.getComponent<NavMeshAgent>()->isOnNavMesh());
}

TEST(NavMeshCache, SceneWithoutNavigationBakesNothingAndAgentsStayOff) {
    const auto dir = freshCacheDir();
    TestWorld t;
    installNavigation(t.world);
    t.world.system<NavigationSystem>()->cache().setDirectory(dir);
    // There is no ground or block here, so there is nothing to bake.
    EXPECT_TRUE(bakeNavMeshes(t.world).empty());
    GameObject& o = t.world.createObject("Lost");
    o.transform().setPosition(Vec3(3, 0, 3));
    auto& a = o.addComponent<NavMeshAgent>();
    t.frames(3);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(o.transform().position(), Vec3(3, 0, 3));
    // The count covers the whole test, so the empty bake above must not log an error either.
    EXPECT_EQ(t.world.log().errorCount(), 1u);  // said once, not every frame
    EXPECT_EQ(meshFiles(dir), 0u);
}

}  // namespace
}  // namespace st::test
