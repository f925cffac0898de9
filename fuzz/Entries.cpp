/*
 * Feeds arbitrary bytes to the engine's parsers and aborts when a result breaks a rule the parser
 * should keep. Callers look an entry up by name in the targets table and run it with the raw
 * input. Entries take the bytes as text, through a MemoryFile for readers that open a path, or as
 * a real file in the scratch folder. The scene inputs and the scratch folder are made on first use
 * and then shared by later runs in the process, so an entry must not leave state in them that
 * alters the next one.
 */
#include "fuzz/Entries.h"

#include "engine/animation/AnimatorController.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/DataFile.h"
#include "engine/host/Host.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/Navigation.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/GameTypes.h"

#include <DetourCrowd.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#ifndef STOMPTOWN_SOURCE_DIR
#error "STOMPTOWN_SOURCE_DIR must name the source tree"
#endif

namespace st::fuzz {

namespace {

// A finding that is not a crash: a bound the parser promises was broken.
void require(bool ok, const char* what) {
    // Aborting, rather than returning an error, makes a broken rule end the run just as a crash
    // does.
    if (ok) return;
    std::fprintf(stderr, "fuzz: broken bound: %s\n", what);
    std::abort();
}

std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The bytes as a file that the readers open by path (in memory, gone when this goes).
class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size) : fd_(memfd_create("fuzz-input", MFD_CLOEXEC)) {
        // write may take fewer bytes than asked, so the rest is offered again from where it
        // stopped; an error or zero ends the loop with a shorter file. When memfd_create fails,
        // fd_ is negative and nothing is written.
        for (size_t done = 0; fd_ >= 0 && done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Opening this path gives the reader its own file position, so it starts at byte 0 although
    // fd_ stands at the end. The path works only while this object lives.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

// A private scratch folder for the targets that need real files beside each other.
const std::filesystem::path& scratch() {
    // mkdtemp fills in the X's with a unique suffix, in place, so fuzzing processes running side
    // by side get separate folders.
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "stomptown-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

const std::filesystem::path kContent = std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "content";

// The engine's and the game's types and the shipped project's layers and templates, made once.
const SceneLoadInputs& sceneInputs() {
    static const SceneLoadInputs inputs = [] {
        HostOptions options;
        options.contentDir = kContent;
        options.registerTypes = game::registerGameTypes;
        // Static, so that the host whose types the inputs are built from outlives this lambda.
        static Host host(options);
        Project project = loadProject((kContent / "project.json").string());
        return SceneLoadInputs{host.world().types(), project.layers, project.templates};
    }();
    return inputs;
}

void scene(const uint8_t* data, size_t size) {
    auto prepared = prepareSceneText(text(data, size), "fuzz.json", sceneInputs());
    require(prepared != nullptr, "a scene load returns a result");
    require(prepared->ok() || prepared->roots.empty(), "a refused scene builds nothing");
}

void project(const uint8_t* data, size_t size) {
    MemoryFile f(data, size);
    Project p = loadProject(f.path());
    require(p.ok() || p.diagnostics.hasErrors(), "a refused project says why");
}

// No result is checked: the bytes only have to get through addFile without a crash.
void templates(const uint8_t* data, size_t size) {
    MemoryFile f(data, size);
    TemplateLibrary library;
    Diagnostics diag;
    library.addFile(f.path(), diag);
}

void controller(const uint8_t* data, size_t size) {
    MemoryFile f(data, size);
    try {
        auto c = AnimatorController::fromFile(f.path());
        // ControllerError is the expected way to refuse a file. A controller that is returned must
        // have a state, and any other exception escapes as a finding.
        require(c && !c->states.empty(), "a controller has a state");
    } catch (const ControllerError&) {
    }
}

void sounds(const uint8_t* data, size_t size) {
    JsonParseResult j = parseJsonText(text(data, size));
    // The library takes parsed JSON, so text that doesn't parse has nothing more to test.
    if (!j.value) return;
    SoundLibrary library;
    std::vector<std::string> problems;
    library.add(*j.value, "fuzz.json", problems);
    for (const auto& [id, recipe] : library.recipes()) {
        require(recipe.duration() <= kMaxSeconds, "a recipe's length is bounded");
        require(recipe.layers.size() <= kMaxLayers, "a recipe's layers are bounded");
    }
}

void input(const uint8_t* data, size_t size) {
    std::string error;
    auto script = InputScript::parse(std::string(text(data, size)), error);
    require(script.has_value() || !error.empty(), "a refused script says why");
}

void settings(const uint8_t* data, size_t size) {
    const auto dir = scratch() / "settings";
    // Clears whatever an interrupted earlier run left, so that each input starts from the same
    // empty folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "settings.sqlite";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) std::abort();
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    std::string warning;
    auto store = SettingsStore::open(file, &warning);
    require(store != nullptr, "a store opens, on disk or in memory");
    // These reads run on whatever the bytes hold and their results are free. Only the write and
    // the read after it have a required outcome.
    store->getInt("unLockCount");
    store->getFloat("volume");
    store->getString("leveltoloadz");
    require(store->setString("leveltoloadz", "Level3"), "a store takes a write");
    require(store->getString("leveltoloadz") == "Level3", "a store reads back its write");
    // The store is closed before its folder is deleted.
    store.reset();
    std::filesystem::remove_all(dir);
}

// Runs the queries the game and the bot make on a mesh that passed the checks.
void exercise(const NavMeshBytes& bytes) {
    NavMeshInstance mesh(defaultNavAgentTypes().front(), 1, bytes);
    if (!mesh.valid()) return;
    const dtMeshHeader* h = mesh.mesh()->getTile(0)->header;
    const Vec3 lo(h->bmin[0], h->bmin[1], h->bmin[2]), hi(h->bmax[0], h->bmax[1], h->bmax[2]);
    const Vec3 mid = (lo + hi) * 0.5f, reach(4.0f, 6.0f, 4.0f);
    // The two points sit a quarter and three quarters of the way along the diagonal of the tile's
    // bounds: from 0 to 8 on one axis, a is searched for near 2 and b near 6. Either may find
    // nothing, hence the tests below.
    const auto a = mesh.nearest(lo + (mid - lo) * 0.5f, reach);
    const auto b = mesh.nearest(hi - (hi - mid) * 0.5f, reach);
    if (a) {
        mesh.nearestOnIsland(mid, reach, mesh.islandOf(a->poly));
        if (b) mesh.pathCorners(*a, *b, 8);
        dtCrowdAgentParams params{};
        params.radius = 0.4f;
        params.height = 2.0f;
        params.maxAcceleration = 8.0f;
        params.maxSpeed = 3.5f;
        params.collisionQueryRange = 2.0f;
        params.pathOptimizationRange = 6.0f;
        if (mesh.crowd()->addAgent(&a->position.x, &params) >= 0) {
            if (b) mesh.crowd()->requestMoveTarget(0, b->poly, &b->position.x);
            // Five steps of 0.1 s let the crowd move the agent for half a second of its time.
            for (int i = 0; i < 5; ++i) mesh.crowd()->update(0.1f, nullptr);
        }
    }
}

// The first byte only picks the route and is not part of the payload. Odd sends the rest straight
// to the mesh as tile data; even sends it through the cache file reader first.
void navmesh(const uint8_t* data, size_t size) {
    if (size == 0) return;
    if (data[0] & 1) {
        // The tile as Detour would be given it after a checksum that matched.
        exercise(std::make_shared<const std::vector<unsigned char>>(data + 1, data + size));
        return;
    }
    MemoryFile f(data + 1, size - 1);
    uint64_t key = 0;
    // The key is taken from bytes 8 to 15 of the file, which are data + 9 onwards, so 1 + 8 + 8 =
    // 17 bytes are needed. Passing the file's own key keeps a key mismatch from ending the read
    // early. Shorter inputs use key 0.
    if (size >= 17) std::memcpy(&key, data + 9, sizeof key);  // the key the file claims
    if (NavMeshBytes bytes = NavMeshCache::readFile(f.path(), key)) exercise(bytes);
}

void link(const uint8_t* data, size_t size) {
    const LinkCheck check = checkLink(text(data, size));
    require(check.kind == LinkKind::Refused || check.reason.empty(), "an accepted link has no reason");
}

}  // namespace

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"scene", scene},   {"project", project},   {"templates", templates}, {"controller", controller},
        {"sounds", sounds}, {"input", input},       {"settings", settings},   {"navmesh", navmesh},
        {"link", link},
    };
    return all;
}

// The name must match exactly; an unknown one gives null. The pointer leads into the static table,
// so it stays valid for the life of the program.
const Target* findTarget(std::string_view name) {
    for (const Target& t : targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace st::fuzz
