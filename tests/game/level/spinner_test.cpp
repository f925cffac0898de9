// The giant's disc: the throw control and the throw clip, the disc's lifetime, the lock-on ray
// and its slow-motion cut, how a cut ends (a soldier's disc kill, or the discs all gone), and the
// disc zone and thrower. Small scenes built in code, read through the trace.
#include "../enemies/EnemyFixture.h"

#include "engine/ui/Text.h"
#include "game/level/SpinnerDetection.h"
#include "game/level/SpinnerScript.h"
#include "game/level/SpinnerThrow.h"

#include <gmock/gmock.h>

namespace st::game::test {
namespace {

using ::testing::ElementsAre;

// The giant's controller as far as the throw goes: the trigger "Throw" plays a clip whose event
// at 0.2 s launches the discs.
std::shared_ptr<const AnimatorController> throwController() {
    static const auto c = AnimatorController::fromJson(Json::parse(R"({
        "parameters": [{"name": "Throw", "type": "trigger"}, {"name": "Run", "type": "bool"},
                       {"name": "TurnRight", "type": "bool"}, {"name": "TurnLeft", "type": "bool"},
                       {"name": "Jump", "type": "bool"}, {"name": "Dance", "type": "bool"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "loop": true},
                   {"name": "Throw", "length": 0.5, "events": [{"time": 0.2, "function": "Throw"}]}],
        "transitions": [{"from": "Idle", "to": "Throw", "conditions": [{"parameter": "Throw"}]},
                        {"from": "Throw", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}]
    })"), "throw");
    return c;
}

// A disc template as a level's: tag "Spinner", a body without gravity, a solid sphere, its
// particles and a SpinnerScript.
std::shared_ptr<GameObject> discTemplate(const std::string& name) {
    auto disc = GameObject::create(name);
    disc->setTag("Spinner");
    auto& body = disc->addComponent<RigidBody>();
    body.setMass(0.05f);
    body.setUseGravity(false);
    disc->addComponent<SphereCollider>().setRadius(0.3f);
    disc->addComponent<ParticleEffect>().playOnAwake = false;
    disc->addComponent<SpinnerScript>();
    return disc;
}

// The giant form floating still at the origin, facing +Z, with three spawn points beside its
// aiming point (so its own discs never stand on the lock-on ray), the disc label and the
// gameplay camera.
struct Thrower {
    GameObject* object = nullptr;
    PlayerScript* player = nullptr;
    Text* label = nullptr;
    std::vector<std::shared_ptr<GameObject>> templates;
    std::vector<GameObject*> spawns;
};

Thrower makeThrower(EnemyWorld& w, float rayLength = 30.0f) {
    Thrower t;
    t.label = &w.world.createObject("DiscCount").addComponent<Text>();
    auto root = GameObject::create("Giant");
    root->setTag("Player");
    root->transform().setPosition(Vec3(0, 0, 0));
    root->addComponent<Animator>().useController(throwController());
    GameObject& aim = root->createChild("Aim");
    aim.transform().setLocalPosition(Vec3(0, 1, 1));
    const Vec3 spawns[] = {Vec3(-2, 3, 1), Vec3(2, 3, 1), Vec3(0, 4, 1)};
    for (int k = 0; k < 3; ++k) {
        t.spawns.push_back(&root->createChild("Spawn" + std::to_string(k + 1)));
        t.spawns.back()->transform().setLocalPosition(spawns[k]);
    }
    for (int k = 0; k < 3; ++k) t.templates.push_back(discTemplate("Disc" + std::to_string(k + 1)));
    t.player = &root->addComponent<PlayerScript>();
    PlayerScript& p = *t.player;
    p.spinner = t.templates[0].get();
    p.spinner2 = t.templates[1].get();
    p.spinner3 = t.templates[2].get();
    p.spinnerShooter = t.spawns[0];
    p.spinnerShooter2 = t.spawns[1];
    p.spinnerShooter3 = t.spawns[2];
    p.rayCaster = &aim;
    p.rayheight = rayLength;
    p.mainCam = w.mainCam;
    p.spinnerText = t.label;
    p.shootSpeed = 100.0f;  // 2 N s on 0.05 kg: 40 m/s
    t.object = &w.world.attach(root);
    // The lock-on camera waits switched off, as in a level.
    w.cameraX->getComponent<Camera>()->setEnabled(false);
    return t;
}

// A trigger box tagged as given, standing on the lock-on ray.
GameObject& marker(EnemyWorld& w, const std::string& name, const std::string& tag, const Vec3& at, float size = 2.0f) {
    GameObject& o = w.world.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    auto& box = o.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize(Vec3(size));
    return o;
}

std::vector<float> timeScales(const EnemyWorld& w) {
    std::vector<float> out;
    for (const Json& e : w.trace.of("timescale")) out.push_back(e["value"].get<float>());
    return out;
}

std::vector<std::string> cameraSwitches(const EnemyWorld& w) {
    std::vector<std::string> out;
    for (const Json& e : w.trace.of("camera")) out.push_back(e["object"].is_null() ? "" : e["object"].get<std::string>());
    return out;
}

size_t discsInFlight(const EnemyWorld& w) { return w.world.findAllWithTag("Spinner").size(); }

// One press of the throw control and the clip that follows.
void throwOnce(EnemyWorld& w, Thrower& t) {
    t.player->animate();
    w.seconds(0.6);
}

TEST(Spinner, FifteenThrowsThenTheControlRefusesAndTheCountNeverGoesBelowZero) {
    EnemyWorld w;
    Thrower t = makeThrower(w);
    w.frames(2);
    EXPECT_EQ(t.label->text, "15");
    std::vector<std::string> labels;
    for (int i = 0; i < 15; ++i) {
        throwOnce(w, t);
        labels.push_back(t.label->text);
    }
    EXPECT_EQ(labels.front(), "14");
    EXPECT_EQ(labels.back(), "0");
    EXPECT_FLOAT_EQ(t.player->spinnerNumber, 0.0f);
    size_t spawned = 0;
    for (const Json& e : w.trace.of("animstate")) spawned += e["state"] == "Throw";
    EXPECT_EQ(spawned, 15u);

    // The 16th press starts no throw clip and launches nothing.
    w.seconds(4);  // every disc so far has gone
    ASSERT_EQ(discsInFlight(w), 0u);
    throwOnce(w, t);
    size_t throws = 0;
    for (const Json& e : w.trace.of("animstate")) throws += e["state"] == "Throw";
    EXPECT_EQ(throws, 15u);
    EXPECT_EQ(discsInFlight(w), 0u);
    EXPECT_EQ(t.label->text, "0");

    // Two throw events on the last disc (a throw asked for twice): one throw, the count stays at 0.
    t.player->spinnerNumber = 1.0f;
    t.player->Throw();
    t.player->Throw();
    w.frames(1);
    EXPECT_FLOAT_EQ(t.player->spinnerNumber, 0.0f);
    EXPECT_EQ(discsInFlight(w), 3u);
    EXPECT_EQ(t.label->text, "0");
    t.player->animate();
    w.seconds(0.6);
    EXPECT_FLOAT_EQ(t.player->spinnerNumber, 0.0f);
}

TEST(Spinner, ADiscThatTouchesNothingGoesThreeSecondsOfGameClockAfterItsStart) {
    struct Case {
        float scale;
        double realSeconds;  // 3 s of game clock
    };
    for (const Case c : {Case{1.0f, 3.0}, Case{0.2f, 15.0}}) {
        SCOPED_TRACE(c.scale);
        EnemyWorld w;
        Thrower t = makeThrower(w, 0.1f);
        w.frames(2);
        w.world.setTimeScale(c.scale);
        t.player->Throw();
        const double thrownAt = w.world.time();
        w.frames(1);
        ASSERT_EQ(discsInFlight(w), 3u);
        // Let the clock run to just before the end of the third second of game clock.
        while (w.world.time() - thrownAt < 2.95) w.frames(1);
        EXPECT_EQ(discsInFlight(w), 3u);
        w.seconds(0.1 / c.scale);
        EXPECT_EQ(discsInFlight(w), 0u);
        EXPECT_NEAR(w.world.time() - thrownAt, 3.0, 0.1);
    }
}

TEST(Spinner, ADiscThatTouchesSomethingGoesHalfASecondLaterWithItsParticles) {
    EnemyWorld w;
    Thrower t = makeThrower(w, 0.1f);
    GameObject& wall = w.world.createObject("Wall");
    wall.transform().setPosition(Vec3(0, 3, 6));
    wall.addComponent<BoxCollider>().setSize(Vec3(10, 4, 1));
    w.frames(2);
    t.player->Throw();
    w.frames(1);
    std::vector<ObjectLink> discs;
    for (GameObject* d : w.world.findAllWithTag("Spinner")) discs.emplace_back(d);
    ASSERT_EQ(discs.size(), 3u);
    auto bursting = [&] {
        ParticleEffect* p = discs[0].getComponent<ParticleEffect>();
        return p && p->isPlaying();
    };
    while (!bursting() && w.world.time() < 2.0) w.frames(1);
    ASSERT_TRUE(bursting());  // the first contact, a fraction of a second after the throw
    const double touched = w.world.time();
    while (discs[0] && w.world.time() < 3.0) w.frames(1);
    EXPECT_NEAR(w.world.time() - touched, 0.5, 0.05);
}

// What a throw onto a lock-on target with something on the ray does.
struct RayCase {
    const char* name;
    bool target;      // a "Target" 8 m ahead
    bool blocker;     // an untagged object 4 m ahead
    float rayLength;
    bool cut;
};

TEST(Spinner, OnlyATargetFirstOnTheAimingRayWithinItsLengthCuts) {
    const RayCase cases[] = {
        {"target ahead", true, false, 30.0f, true},
        {"untagged object in front of the target", true, true, 30.0f, false},
        {"target beyond the ray", true, false, 5.0f, false},
        {"nothing ahead", false, false, 30.0f, false},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyWorld w;
        Thrower t = makeThrower(w, c.rayLength);
        if (c.target) marker(w, "Lamp", "Target", Vec3(0, 1, 8));
        if (c.blocker) marker(w, "Kiosk", "Untagged", Vec3(0, 1, 4), 1.0f);
        w.frames(2);
        t.player->Throw();
        w.frames(1);
        EXPECT_EQ(discsInFlight(w), 3u);  // the discs fly whatever the ray met
        if (c.cut) {
            EXPECT_THAT(timeScales(w), ElementsAre(0.2f));
            EXPECT_FALSE(w.mainCam->activeSelf());
            EXPECT_TRUE(w.cameraX->getComponent<Camera>()->enabled());
            EXPECT_EQ(t.player->playerCam.get(), w.cameraX);
            EXPECT_THAT(cameraSwitches(w), ElementsAre("MainCamera", "CameraX"));
        } else {
            EXPECT_TRUE(timeScales(w).empty());
            EXPECT_TRUE(w.mainCam->activeSelf());
            EXPECT_FALSE(w.cameraX->getComponent<Camera>()->enabled());
        }
    }
}

TEST(Spinner, ALockOnCutOntoASoldierGoesToItsDeathCameraAndBackToPlay) {
    EnemyWorld w;
    Thrower t = makeThrower(w);
    SoldierSetup setup;
    setup.at = Vec3(0, 0, 10);
    setup.giant = t.object;
    Soldier s = makeSoldier(w, setup);
    // The soldier's lock-on volume, larger than its own colliders so the ray meets it first.
    GameObject& lock = s.object->createChild("LockOn");
    lock.setTag("Target");
    auto& box = lock.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize(Vec3(3, 6, 3));
    // The discs come at the soldier's height.
    for (GameObject* spawn : t.spawns) {
        Transform& p = spawn->transform();
        p.setLocalPosition(Vec3(p.localPosition().x * 0.1f, 1.0f, 1.0f));
    }
    w.frames(2);
    t.player->Throw();
    w.frames(1);
    ASSERT_THAT(timeScales(w), ElementsAre(0.2f));
    while (!s.enemy->death && w.world.time() < 3.0) w.frames(1);
    ASSERT_TRUE(s.enemy->death);
    EXPECT_THAT(timeScales(w), ElementsAre(0.2f, 0.4f));
    EXPECT_FALSE(w.cameraX->activeSelf());
    // disable, 2 s of game clock later, brings play back; the discs' end changes nothing after it.
    w.seconds(6);
    EXPECT_THAT(timeScales(w), ElementsAre(0.2f, 0.4f, 1.0f));
    EXPECT_THAT(cameraSwitches(w), ElementsAre("MainCamera", "CameraX", "DeathCam", "MainCamera"));
    EXPECT_TRUE(w.mainCam->activeSelf());
    EXPECT_FALSE(t.player->cutRunning());
    w.seconds(16);
    EXPECT_THAT(timeScales(w), ElementsAre(0.2f, 0.4f, 1.0f));
}

// A cut whose discs kill nothing ends when the last of them is gone.
TEST(Spinner, ACutWhoseDiscsMissEndsWhenTheyAreGone) {
    struct Case {
        const char* name;
        bool zone;  // a SpinnerDetection zone starts the cut instead of the aiming ray
    };
    for (const Case c : {Case{"lock-on", false}, Case{"disc zone", true}}) {
        SCOPED_TRACE(c.name);
        EnemyWorld w;
        Thrower t = makeThrower(w, c.zone ? 0.1f : 30.0f);
        if (c.zone) {
            GameObject& zone = marker(w, "Zone", "Untagged", Vec3(0, 3, 10), 8.0f);
            auto& d = zone.addComponent<SpinnerDetection>();
            d.mainCam = w.mainCam;
        } else {
            marker(w, "Lamp", "Target", Vec3(0, 1, 8));
        }
        w.frames(2);
        t.player->Throw();
        const double thrownAt = w.world.time();
        while (timeScales(w).empty() && w.world.time() - thrownAt < 1.0) w.frames(1);
        ASSERT_THAT(timeScales(w), ElementsAre(0.2f));
        EXPECT_FALSE(w.mainCam->activeSelf());
        // 3 s of game clock at 0.2 is 15 s: the cut holds while any disc flies.
        w.seconds(14.0);
        EXPECT_GT(discsInFlight(w), 0u);
        EXPECT_FLOAT_EQ(w.world.timeScale(), 0.2f);
        w.seconds(2.0);
        EXPECT_EQ(discsInFlight(w), 0u);
        EXPECT_THAT(timeScales(w), ElementsAre(0.2f, 1.0f));
        EXPECT_TRUE(w.mainCam->activeSelf());
        EXPECT_FALSE(w.cameraX->getComponent<Camera>()->enabled());
        EXPECT_EQ(cameraSwitches(w).back(), "MainCamera");
        // "CameraX" is still there to be found: the next throw cuts again.
        EXPECT_TRUE(w.cameraX->activeSelf());
    }
}

TEST(Spinner, ACutEndingWhilePausedLeavesThePauseAlone) {
    EnemyWorld w;
    Thrower t = makeThrower(w);
    marker(w, "Lamp", "Target", Vec3(0, 1, 8));
    w.frames(2);
    t.player->Throw();
    w.frames(1);
    ASSERT_FLOAT_EQ(w.world.timeScale(), 0.2f);
    for (GameObject* d : w.world.findAllWithTag("Spinner")) w.world.destroy(*d);
    w.world.setTimeScale(0.0f);  // the pause button
    w.frames(2);
    EXPECT_FLOAT_EQ(w.world.timeScale(), 0.0f);
    EXPECT_TRUE(w.mainCam->activeSelf());
    EXPECT_FALSE(t.player->cutRunning());
}

TEST(Spinner, ADiscZoneIgnoresOtherObjectsAndADeadSoldiersDisc) {
    EnemyWorld w;
    SoldierSetup setup;
    setup.at = Vec3(30, 5, 0);
    Soldier s = makeSoldier(w, setup);
    GameObject& zone = marker(w, "Zone", "Untagged", Vec3(0, 0, 0), 4.0f);
    auto& d = zone.addComponent<SpinnerDetection>();
    d.mainCam = w.mainCam;
    d.enemy = s.enemy;
    auto fly = [&](const std::string& tag) {
        GameObject& o = w.world.createObject("Flyer");
        o.setTag(tag);
        o.transform().setPosition(Vec3(-6, 0, 0));
        o.addComponent<SphereCollider>().setRadius(0.3f);
        auto& b = o.addComponent<RigidBody>();
        b.setUseGravity(false);
        b.setVelocity(Vec3(20, 0, 0));
        w.seconds(0.5);
        w.world.destroy(o);
        w.frames(1);
    };
    fly("Bullet");
    EXPECT_TRUE(timeScales(w).empty());
    s.enemy->death = true;
    fly("Spinner");
    EXPECT_TRUE(timeScales(w).empty());
    EXPECT_TRUE(w.mainCam->activeSelf());
}

TEST(Spinner, TheThrowerLaunchesOneDiscFromItsCaptain) {
    EnemyWorld w;
    auto disc = discTemplate("Disc");
    GameObject& captain = w.facing("Captain", Vec3(1, 0, 0), Vec3(0, 10, 0));
    GameObject& thrower = w.world.createObject("Thrower");
    auto& st = thrower.addComponent<SpinnerThrow>();
    st.spinner = disc.get();
    st.Captain = &captain;
    st.shootSpeed = 50.0f;
    w.frames(1);
    st.Throw();
    st.Throw2();
    w.steps(3);
    std::vector<GameObject*> discs = w.world.findAllWithTag("Spinner");
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_GT(discs[0]->getComponent<RigidBody>()->velocity().x, 15.0f);  // 50 × 0.02 on 0.05 kg
    EXPECT_EQ(w.logCount("Throw"), 1);
}

}  // namespace
}  // namespace st::game::test
