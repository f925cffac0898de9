// Scene changes through the SceneManager: when a load takes effect, which request wins, what
// survives, and background loads held until allowed.
#include "engine/scene/SceneManager.h"

#include "SceneTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace st::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Plays small scenes in a SceneWorld and checks a scene change by the log, whose lines read
// "frame:text", by the error list and by the objects left in the world. Requests come either
// straight from the test between frames, or from inside a running handler by setting loadOnUpdate
// on an Actor. Tests that compare exact frames take n = frame() + 1 just before stepping, so n is
// the next frame to run. Where the frame of a background load must be fixed, headlessDeterministic
// is set before the first load; otherwise frames are stepped until the worker is ready.
Actor& actor(World& w, const char* object) {
    GameObject* o = w.find(object);
    EXPECT_NE(o, nullptr) << object;
    return *o->getComponent<Actor>();
}

// The log lines of frames first..last.
std::vector<std::string> linesOf(const SceneWorld& sw, uint64_t first, uint64_t last) {
    std::vector<std::string> out;
    for (const auto& l : sw.lines()) {
        // The frame number is the text before the first colon, so "12:A.update" gives 12. Both
        // bounds are inclusive and the log's order is kept, which the ElementsAre checks depend
        // on.
        const uint64_t f = std::stoull(l.substr(0, l.find(':')));
        if (f >= first && f <= last) out.push_back(l);
    }
    return out;
}

// Compares the whole text after the first colon, in whatever frame it was logged: "C.awake"
// matches "5:C.awake" but would not match a longer text that merely begins with it.
bool saw(const SceneWorld& sw, const std::string& text) {
    for (const auto& l : sw.lines())
        if (l.substr(l.find(':') + 1) == text) return true;
    return false;
}

// Builds an expected line in the log's own form: f(7, "A.update") is "7:A.update".
std::string f(uint64_t frame, const char* text) { return std::to_string(frame) + ":" + text; }

TEST(SceneManager, SynchronousLoadTakesEffectWhenTheRunningHandlerReturns) {
    SceneWorld sw;
    ASSERT_TRUE(sw.scenes.loadScene("first"));  // outside a frame it happens at once
    EXPECT_EQ(sw.scenes.activeSceneName(), "first");
    sw.frames(2);
    // Makes the request from within A's update, the case where the change has to wait for the
    // handler to return. A.flag in frame n, logged before scene:second, shows that wait.
    actor(sw.world, "Loader").loadOnUpdate = {"second"};
    const uint64_t n = sw.frame() + 1;
    sw.frames(2);
    // A's update runs to its end; B and the persistent K get no update, late update or anything
    // else of the old scene in that frame; the new scene wakes at once and starts next frame.
    EXPECT_THAT(linesOf(sw, n, n + 1),
                ElementsAre(f(n, "A.update"), f(n, "A.flag"), f(n, "scene:second"), f(n, "C.awake"), f(n, "D.awake"),
                            f(n + 1, "C.start"), f(n + 1, "D.start"), f(n + 1, "K.update"), f(n + 1, "C.update"),
                            f(n + 1, "D.update"), f(n + 1, "K.late"), f(n + 1, "C.late"), f(n + 1, "D.late")));
    EXPECT_EQ(sw.scenes.activeSceneName(), "second");
    EXPECT_EQ(sw.world.find("Loader"), nullptr);
    EXPECT_EQ(sw.world.find("Other"), nullptr);
    EXPECT_THAT(sw.errors(), IsEmpty());
}

TEST(SceneManager, TheLastRequestWins) {
    SceneWorld sw;
    sw.scenes.loadScene("first");
    sw.frames(1);
    // Both names are valid and requested in the same update, so the second replaces the first
    // before either takes effect. The log then holds a single scene line for the frame.
    actor(sw.world, "Loader").loadOnUpdate = {"second", "third"};
    const uint64_t n = sw.frame() + 1;
    sw.frames(2);
    EXPECT_THAT(linesOf(sw, n, n),
                ElementsAre(f(n, "A.update"), f(n, "A.flag"), f(n, "scene:third"), f(n, "E.awake")));
    EXPECT_FALSE(saw(sw, "C.awake")) << "the losing scene never wakes";
    EXPECT_EQ(sw.scenes.activeSceneName(), "third");
}

TEST(SceneManager, UnknownNamesAndBrokenScenesAreRefusedAndNothingHappens) {
    SceneWorld sw;
    sw.scenes.loadScene("first");
    sw.frames(1);
    // Names only: neither a file path nor a file name is taken for a scene.
    actor(sw.world, "Loader").loadOnUpdate = {"nowhere", dataPath("scenes/second.json"), "scenes/second", "broken"};
    const uint64_t n = sw.frame() + 1;
    sw.frames(1);
    EXPECT_EQ(sw.scenes.activeSceneName(), "first");
    // An accepted load would cut the frame off after A's update. B.update and K.late in the same
    // frame show that four refused requests left it running to its end.
    EXPECT_THAT(linesOf(sw, n, n), testing::IsSupersetOf({f(n, "A.flag"), f(n, "B.update"), f(n, "K.late")}));
    EXPECT_FALSE(saw(sw, "C.awake"));
    std::vector<std::string> errors = sw.errors();
    // Four requests give at least five errors because the broken scene reports its bad field and
    // then a closing summary. The summary is therefore looked up with back(), not by a fixed
    // index.
    ASSERT_GE(errors.size(), 5u);
    EXPECT_EQ(errors[0], "loadScene: scene 'nowhere' is not in the build list");
    EXPECT_THAT(errors[1], HasSubstr("is not in the build list"));
    EXPECT_THAT(errors[2], HasSubstr("scene 'scenes/second' is not in the build list"));
    EXPECT_THAT(errors[3], HasSubstr("unknown field 'sise' in Crate"));
    EXPECT_EQ(errors.back(), "scene 'broken' not loaded: 1 error(s)");

    // An unknown name gives no operation at all, whereas a listed scene with broken content does
    // give one, which fails later.
    EXPECT_EQ(sw.scenes.loadSceneAsync("nowhere"), nullptr);
    EXPECT_EQ(sw.errors().back(), "loadSceneAsync: scene 'nowhere' is not in the build list");
    sw.frames(3);
    EXPECT_EQ(sw.scenes.activeSceneName(), "first");
    EXPECT_NE(sw.world.find("Other"), nullptr);
}

TEST(SceneManager, PersistentObjectsSurviveWithTheirPendingHandlers) {
    SceneWorld sw;
    sw.scenes.loadScene("first");
    sw.frames(2);  // K and B schedule "ping" half a second after their start
    EXPECT_TRUE(sw.world.find("Keeper")->persistent());
    actor(sw.world, "Loader").loadOnUpdate = {"second"};
    // The change comes in the first of these frames, before the pings fall due. K.ping in the log
    // proves the due time was reached, so a missing B.ping means it was dropped and not merely
    // still waiting.
    sw.frames(60);
    EXPECT_EQ(sw.scenes.activeSceneName(), "second");
    GameObject* keeper = sw.world.find("/Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_NE(keeper->transform().find("Badge"), nullptr) << "its children go with it";
    EXPECT_TRUE(saw(sw, "K.ping"));
    EXPECT_FALSE(saw(sw, "B.ping")) << "the old scene's pending handlers are gone with it";
    EXPECT_EQ(sw.world.roots().size(), 3u);  // Keeper, C, D
}

// Steps frames until the background load is ready (the worker runs on its own).
void waitUntilReady(SceneWorld& sw, SceneLoadOperation& op, std::vector<float>& seen) {
    // Stops at 0.9, the value a finished but held load stays at. The cap of 2000 steps lets a load
    // that never gets ready end in a failed check instead of an endless loop.
    for (int i = 0; i < 2000 && op.progress() < 0.9f; ++i) {
        sw.frames(1);
        seen.push_back(op.progress());
        // Gives the worker real time to get on, since simulated frames can pass much faster than
        // the file is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(SceneManager, BackgroundLoadIsHeldUntilAllowedAndReportsProgress) {
    SceneWorld sw;
    sw.scenes.loadScene("loading");
    sw.frames(1);  // L starts the load of "second" with activation held back
    std::shared_ptr<SceneLoadOperation> op = actor(sw.world, "Screen").async;
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->sceneName(), "second");
    std::vector<float> seen{op->progress()};
    waitUntilReady(sw, *op, seen);
    // Steps on after the load is ready, to show that waiting alone neither activates the scene nor
    // moves progress beyond 0.9.
    sw.frames(30);
    seen.push_back(op->progress());
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_GE(seen.front(), 0.0f);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f) << "ready, held back";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(sw.scenes.activeSceneName(), "loading");
    EXPECT_FALSE(saw(sw, "C.awake")) << "nothing of the prepared scene runs while it is held";

    op->allowSceneActivation = true;
    // Unlike a synchronous load, which ends the frame at the handler, this one lets L and M have
    // their late updates in frame n before scene:second is logged.
    const uint64_t n = sw.frame() + 1;
    sw.frames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(sw.scenes.activeSceneName(), "second");
    // The frame it is allowed in runs to its end, then the scene takes over.
    EXPECT_THAT(linesOf(sw, n, n + 1),
                ElementsAre(f(n, "L.update"), f(n, "M.update"), f(n, "L.late"), f(n, "M.late"), f(n, "scene:second"),
                            f(n, "C.awake"), f(n, "D.awake"), f(n + 1, "C.start"), f(n + 1, "D.start"),
                            f(n + 1, "C.update"), f(n + 1, "D.update"), f(n + 1, "C.late"), f(n + 1, "D.late")));
}

TEST(SceneManager, HeadlessDeterministicTakesOverAtTheFrameActivationIsAllowed) {
    // The load is asked for in frame 1 (the screen's start); progress is read after every frame.
    auto run = [](int allowAtFrame) {
        SceneWorld sw;
        sw.scenes.headlessDeterministic = true;
        sw.scenes.loadScene("loading");
        std::vector<std::string> out;
        // Stops one frame short, so the flag is set before frame allowAtFrame runs. run(2) steps
        // one frame here and run(7) steps six, which is where the six "progress 0.900000" lines
        // come from.
        while (static_cast<int>(sw.frame()) < allowAtFrame - 1) {
            sw.frames(1);
            // std::to_string writes six decimals, hence the "0.900000" looked for below.
            out.push_back("progress " + std::to_string(actor(sw.world, "Screen").async->progress()));
        }
        // Has to come before the next frames: Screen belongs to the scene being replaced and could
        // not be looked up afterwards.
        actor(sw.world, "Screen").async->allowSceneActivation = true;
        sw.frames(3);
        for (const auto& l : sw.lines()) out.push_back(l);
        return out;
    };
    std::vector<std::string> a = run(2), b = run(2);
    // Compares progress and log of two complete runs, so a difference in any frame would show.
    EXPECT_EQ(a, b);
    EXPECT_THAT(a, testing::Contains("1:L.progress 0.000000"));
    EXPECT_THAT(a, testing::Contains("progress 0.900000")) << "finished at the end of the frame that asked";
    EXPECT_THAT(a, testing::Contains("2:scene:second"));
    EXPECT_THAT(a, testing::Contains("3:C.start"));
    std::vector<std::string> c = run(7);
    EXPECT_THAT(c, testing::Contains("7:scene:second"));
    EXPECT_EQ(std::count(c.begin(), c.end(), "progress 0.900000"), 6);
}

TEST(SceneManager, SynchronousLoadFromAHandlerWhileABackgroundLoadIsPending) {
    SceneWorld sw;
    sw.scenes.headlessDeterministic = true;
    sw.scenes.loadScene("loading");
    // In this mode the load is already finished after frame 1, so what the button's request meets
    // is a prepared scene waiting only for permission.
    sw.frames(3);
    std::shared_ptr<SceneLoadOperation> op = actor(sw.world, "Screen").async;
    ASSERT_NE(op, nullptr);
    actor(sw.world, "Button").loadOnUpdate = {"third"};
    sw.frames(1);
    EXPECT_EQ(sw.scenes.activeSceneName(), "third");
    EXPECT_TRUE(op->dropped()) << "the scene that started it is gone";
    // A dropped load also counts as done, so code waiting on isDone() must ask dropped() to learn
    // whether the scene really took over.
    EXPECT_TRUE(op->isDone());
    // Permission given after the drop must not bring the scene back, hence the ten further frames.
    op->allowSceneActivation = true;
    sw.frames(10);
    EXPECT_EQ(sw.scenes.activeSceneName(), "third");
    EXPECT_FALSE(saw(sw, "C.awake"));
}

TEST(SceneManager, ASceneTakingOverDropsEarlierBackgroundLoadsOnly) {
    SceneWorld sw;
    sw.scenes.headlessDeterministic = true;
    sw.scenes.loadScene("first");
    auto earlier = sw.scenes.loadSceneAsync("second");
    earlier->allowSceneActivation = false;
    // Left with activation allowed, so it takes over while its two neighbours are held. They load
    // the same scene, so only the order of the requests can explain their different fates.
    auto winner = sw.scenes.loadSceneAsync("third");
    auto later = sw.scenes.loadSceneAsync("second");
    later->allowSceneActivation = false;
    sw.frames(2);
    EXPECT_EQ(sw.scenes.activeSceneName(), "third");
    EXPECT_TRUE(winner->isDone() && !winner->dropped());
    EXPECT_TRUE(earlier->dropped());
    EXPECT_FALSE(later->isDone());
    // The surviving load is still usable: once allowed it replaces the scene that took over before
    // it.
    later->allowSceneActivation = true;
    sw.frames(2);
    EXPECT_EQ(sw.scenes.activeSceneName(), "second");
}

TEST(SceneManager, BackgroundLoadOfABrokenSceneFailsWhenAllowedAndTheSceneRunsOn) {
    SceneWorld sw;
    sw.scenes.headlessDeterministic = true;
    sw.scenes.loadScene("first");
    // The name is in the build list, so an operation is returned even though the content is bad.
    // The failure shows up on it only after activation is allowed.
    auto op = sw.scenes.loadSceneAsync("broken");
    op->allowSceneActivation = false;
    sw.frames(3);
    EXPECT_THAT(sw.errors(), IsEmpty()) << "reported when it would have taken over";
    op->allowSceneActivation = true;
    sw.frames(2);
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(op->isDone());
    EXPECT_THAT(sw.errors(), testing::Contains(HasSubstr("unknown field 'sise'")));
    EXPECT_EQ(sw.scenes.activeSceneName(), "first");
    EXPECT_NE(sw.world.find("Other"), nullptr);
}

TEST(SceneManager, ARoutineOfAPersistentObjectAwaitsABackgroundLoad) {
    SceneWorld sw;
    sw.scenes.headlessDeterministic = true;
    sw.scenes.loadScene("first");
    GameObject& host = sw.world.createObject("Host");
    // Without this the host would go with the first scene, and its waiting routine with it.
    sw.world.keepAcrossScenes(host);
    auto a = std::make_shared<Actor>();
    a->label = "H";
    // Label and scene name are set before the component is added, so they are in place when H
    // starts.
    a->awaitLoad = "second";
    host.addComponentShared(a);
    sw.frames(3);  // H starts at frame 1; the load is allowed at once and takes over after it
    EXPECT_EQ(sw.scenes.activeSceneName(), "second");
    EXPECT_THAT(sw.lines(), testing::Contains("1:scene:second"));
    EXPECT_THAT(sw.lines(), testing::Contains("2:H.loaded second")) << "resumed the frame after the scene took over";
}

TEST(SceneManager, ProgressOfALoadRisesToOne) {
    SceneWorld sw;
    Project p = loadProject(dataPath("project.json"));
    std::vector<float> seen;
    auto scene = prepareScene(dataPath("scenes/roundtrip.json"), SceneLoadInputs::from(sw.world, p.templates), {},
                              [&](float x) { seen.push_back(x); });
    ASSERT_TRUE(scene->ok());
    // One report at the end would satisfy the rising check trivially. At least two are required,
    // the first below one half and the last exactly 1.
    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_LT(seen.front(), 0.5f);
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST(SceneManager, ASceneFileChangedOnDiskIsReadAgain) {
    const std::string file = std::string(STOMPTOWN_BINARY_DIR) + "/scene_cache_test.json";
    auto write = [&](const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the next load reads it.
        std::ofstream(file, std::ios::trunc) << text;
    };
    write(R"({"objects": [{"name": "Before"}]})");
    SceneWorld sw;
    sw.scenes.addScene("scratch", file);
    ASSERT_TRUE(sw.scenes.loadScene("scratch"));
    ASSERT_TRUE(sw.scenes.loadScene("scratch"));  // the second time from the cache
    EXPECT_NE(sw.world.find("Before"), nullptr);
    // The new name is longer than the old one, so the file differs in size as well as content,
    // even if both writes fall close together in time.
    write(R"({"objects": [{"name": "AfterTheEdit"}]})");
    ASSERT_TRUE(sw.scenes.loadScene("scratch"));
    EXPECT_EQ(sw.world.find("Before"), nullptr);
    EXPECT_NE(sw.world.find("AfterTheEdit"), nullptr);
    std::remove(file.c_str());
}

TEST(SceneManager, SceneChangesGoToTheTraceAndTemplatesLiveWithTheScene) {
    SceneWorld sw;
    sw.scenes.loadScene("roundtrip");
    GameObject* bullet = sw.scenes.templateRoot("Bullet");
    ASSERT_NE(bullet, nullptr);
    // A copy of the gun's link, kept so that it can still be tested after the gun and its scene
    // are gone. It then reads as empty instead of pointing at a dead template.
    ObjectLink gunBullet = sw.world.find("Soldier1")->getComponent<Gun>()->bullet;
    // The link leads to the template root itself, the same object templateRoot() returns, and not
    // to a spawned copy.
    EXPECT_EQ(gunBullet.get(), bullet);
    sw.frames(1);
    EXPECT_NE(sw.world.spawn(gunBullet, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    sw.scenes.loadScene("third");
    EXPECT_FALSE(gunBullet) << "the old scene's templates go with it";
    EXPECT_EQ(sw.scenes.templateRoot("Bullet"), nullptr);
    std::vector<std::string> scenes;
    for (const auto& e : sw.events)
        if (e["type"] == "scene") scenes.push_back(e["name"].get<std::string>());
    EXPECT_THAT(scenes, ElementsAre("roundtrip", "third"));
}

}  // namespace
}  // namespace st::test
