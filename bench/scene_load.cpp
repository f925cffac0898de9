// How long a level takes to load: a 2,000-object scene file (plain objects with components,
// links between them, and template instances with overrides) parsed, built and resolved, and
// then attached to a world, as a synchronous scene load does.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace st::bench {
namespace {

// Measures a scene load whole and by its parts: parsing alone, building from parsed JSON, building
// from text, and text through to the attached world. The benchmarks share the one text that
// makeScene writes and sceneText keeps, so comparing two timings shows what a stage adds. Block
// and Walker are the components that text uses. inputs() registers them for the loader, and their
// describe functions tie the keys of the file to members, so a key renamed there must be renamed
// in makeScene too.
class Block : public Component {
    ST_COMPONENT(Block)
public:
    Vec3 size{1.0f};
    float mass = 1.0f;
    std::string material;
    static void describe(Fields<Block>& f) {
        f.field("size", &Block::size).field("mass", &Block::mass).field("material", &Block::material);
    }
};

// Gives the loader several kinds of link to resolve: to an object, to a component, a list of
// objects, and to a template. The lamps set only target and body, so their other fields keep the
// defaults.
class Walker : public Behaviour {
    ST_COMPONENT(Walker)
public:
    ObjectLink target;
    ComponentLink<Block> body;
    std::vector<ObjectLink> route;
    float speed = 1.0f;
    ObjectLink shot;
    static void describe(Fields<Walker>& f) {
        f.field("target", &Walker::target)
            .field("body", &Walker::body)
            .field("route", &Walker::route)
            .field("speed", &Walker::speed)
            .field("shot", &Walker::shot);
    }
};

// 100 streets of 12 objects (a street, 10 houses, a lamp: 1,200), 100 walkers placed from a
// 7-object template (700), 100 loose props: 2,000 objects.
std::string makeScene() {
    Json doc;
    // The Walker template links by paths within itself, such as Body/Head, and to the Shot
    // template by name. Shot is never placed as an object of the scene, so it adds nothing to the
    // 2,000.
    doc["templates"] = Json::parse(R"([
      {"name": "Shot", "components": {"Block": {"mass": 0.1}}},
      {"name": "Walker", "tag": "Enemy", "layer": 9,
       "components": {"Walker": {"target": "Body/Head", "body": {"object": "Body", "component": "Block"},
                                 "route": ["Body", "Body/Head", "Legs"], "speed": 2, "shot": {"template": "Shot"}}},
       "children": [
         {"name": "Body", "components": {"Block": {"size": [1, 2, 1], "mass": 80}},
          "children": [{"name": "Head", "components": {"Block": {"size": [0.3, 0.3, 0.3]}}},
                       {"name": "ArmL"}, {"name": "ArmR"}]},
         {"name": "Legs", "children": [{"name": "Feet"}]}]}
    ])");
    Json objects = Json::array();
    for (int s = 0; s < 100; ++s) {
        Json street{{"name", "Street" + std::to_string(s)},
                    {"transform", {{"position", {s * 20.0, 0.0, 0.0}}}},
                    {"children", Json::array()}};
        // Houses differ by index, so their values are not all alike: house 5 stands at z = 60,
        // turned 90 × (5 % 4) = 90 degrees and 15 high.
        for (int h = 0; h < 10; ++h)
            street["children"].push_back(
                Json{{"name", "House" + std::to_string(h)},
                     {"tag", "Building"},
                     {"transform", {{"position", {0.0, 0.0, h * 12.0}}, {"rotation", {0.0, 90.0 * (h % 4), 0.0}}}},
                     {"components", {{"Block", {{"size", {8.0, 10.0 + h, 8.0}}, {"material", "brick"}}}}}});
        // The target is in the next street, which comes later in the file, so it can't be resolved
        // while objects are read strictly in order. The last street wraps round: (99 + 1) % 100
        // gives Street0/House3. The body is written as a plain path here, where the template
        // spells out object and component.
        street["children"].push_back(
            Json{{"name", "Lamp"},
                 {"components", {{"Walker", {{"target", "Street" + std::to_string((s + 1) % 100) + "/House3"},
                                             {"body", "Street" + std::to_string(s) + "/House0"}}}}}});
        objects.push_back(std::move(street));
    }
    // Each instance overrides one value deep in the template: walker 5 gets a Body mass of 65 in
    // place of 80.
    for (int w = 0; w < 100; ++w)
        objects.push_back(Json{{"instance", "Walker"},
                               {"name", "Walker" + std::to_string(w)},
                               {"transform", {{"position", {w * 3.0, 0.0, 5.0}}}},
                               {"overrides", {{"Body", {{"Block", {{"mass", 60 + w}}}}}}}});
    for (int p = 0; p < 100; ++p)
        objects.push_back(Json{{"name", "Prop" + std::to_string(p)},
                               {"components", {{"Block", {{"mass", p}}}}}});
    doc["objects"] = std::move(objects);
    // Indented by two spaces, so the whitespace is part of what the parser reads and of the bytes
    // counter.
    return doc.dump(2);
}

const std::string& sceneText() {
    static const std::string text = makeScene();
    return text;
}

// The world serves only to register the two types and ends with this call; the benchmarks call
// this before their loops, which keeps the registration out of the timings.
SceneLoadInputs inputs() {
    World w;
    w.types().add<Block>();
    w.types().add<Walker>();
    return SceneLoadInputs::from(w);
}

void BM_PrepareScene2000(benchmark::State& state) {
    const SceneLoadInputs in = inputs();
    size_t objects = 0;
    for (auto _ : state) {
        auto scene = prepareSceneText(sceneText(), "bench.json", in);
        if (!scene->ok()) state.SkipWithError(scene->diagnostics.text().c_str());
        benchmark::DoNotOptimize(scene);
        // Reset in each iteration, so the counter tells the size of one scene and not the sum over
        // all of them.
        objects = 0;
        for (const auto& r : scene->roots) {
            // Depth first with an explicit stack: a root is pushed, then each popped transform is
            // counted once and its children are pushed.
            std::vector<const Transform*> stack{&r->transform()};
            while (!stack.empty()) {
                const Transform* t = stack.back();
                stack.pop_back();
                ++objects;
                for (const Transform* c : t->children()) stack.push_back(c);
            }
        }
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["bytes"] = static_cast<double>(sceneText().size());
}
BENCHMARK(BM_PrepareScene2000)->Unit(benchmark::kMillisecond);

// A scene loaded again (a restart): its parsed file comes from the cache.
void BM_PrepareParsedScene2000(benchmark::State& state) {
    const SceneLoadInputs in = inputs();
    // Parsed once before the loop and const, so the iterations start from the same document and
    // the parser's time stays out.
    const Json doc = Json::parse(sceneText());
    for (auto _ : state) {
        auto scene = prepareSceneDocument(doc, "bench.json", in);
        if (!scene->ok()) state.SkipWithError(scene->diagnostics.text().c_str());
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_PrepareParsedScene2000)->Unit(benchmark::kMillisecond);

// The share of the JSON parser alone.
void BM_ParseOnly2000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(sceneText()));
}
BENCHMARK(BM_ParseOnly2000)->Unit(benchmark::kMillisecond);

// The whole synchronous load: read, build, resolve, then attach (awake and onEnable run).
void BM_LoadAndAttachScene2000(benchmark::State& state) {
    const SceneLoadInputs in = inputs();
    for (auto _ : state) {
        state.PauseTiming();
        // A new world for each iteration: loading twice into one would leave 4,000 objects and
        // fail the check below. It is made with the clock stopped.
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        auto scene = prepareSceneText(sceneText(), "bench.json", in);
        attachScene(*world, *scene);
        benchmark::DoNotOptimize(world->objectCount());
        state.PauseTiming();
        if (world->objectCount() != 2000) state.SkipWithError("expected 2000 objects");
        // Freed while the clock is stopped. Left to the end of the loop body, the destructors
        // would run after ResumeTiming and count as loading time.
        world.reset();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndAttachScene2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace st::bench

BENCHMARK_MAIN();
