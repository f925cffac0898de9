// Small enemy scenes built in code: a complete engine (Host) with the enemies' and the player's
// types, an audio manager whose cues show in the trace, a minimap, the cameras a disc kill
// switches, soldiers and brutes wired as a level scene wires them, the giant form, and hit
// volumes standing in for the player's blows.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/Host.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MinimapDisplay.h"
#include "engine/render/MinimapMarker.h"
#include "game/enemies/BruteDetectScript.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/DetectPlayer.h"
#include "game/enemies/EnemiesTypes.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/NavFollow.h"
#include "game/flow/AudioManager.h"
#include "game/level/LevelTypes.h"
#include "game/level/PlayerScript.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace st::game::test {

inline std::string enemyData(const std::string& file) {
    return std::string(STOMPTOWN_SOURCE_DIR) + "/tests/game/enemies/data/" + file;
}

inline std::shared_ptr<const AnimatorController> enemyController(const std::string& file) {
    return AnimatorController::fromFile(enemyData(file));
}

inline constexpr int kHeroLayer = 9;

// A complete engine with the enemies' and the level's types, an audio manager, a minimap and
// the two cameras of a level (the gameplay camera and the disc camera "CameraX").
struct EnemyWorld {
    std::filesystem::path navCache = [] {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        auto dir = std::filesystem::path(STOMPTOWN_BINARY_DIR) / "test-scratch/enemies-nav" / name;
        std::filesystem::remove_all(dir);
        return dir;
    }();
    Host host{[] {
        HostOptions o;
        o.registerTypes = [](TypeRegistry& t) {
            registerLevelTypes(t);
            registerEnemiesTypes(t);
        };
        return o;
    }()};
    World& world = host.world();
    st::test::TraceLog trace{world};
    GameObject* mainCam = nullptr;
    GameObject* cameraX = nullptr;
    MinimapDisplay* minimap = nullptr;

    EnemyWorld() {
        world.layers().setName(kHeroLayer, "Hero");
        world.system<NavigationSystem>()->cache().setDirectory(navCache);
        auto sounds = GameObject::create("AudioManager");
        sounds->addComponent<AudioSource>().playOnAwake = false;
        auto& manager = sounds->addComponent<AudioManager>();
        manager.enemyDiedSound = "enemyDied";
        manager.enemyPunch = "enemyPunch";
        manager.Shoot = "shoot";
        manager.adSource = {ComponentLink<AudioSource>(sounds->getComponent<AudioSource>())};
        world.attach(sounds);

        mainCam = &world.createObject("MainCamera");
        mainCam->addComponent<Camera>();
        cameraX = &world.createObject("CameraX");
        cameraX->addComponent<Camera>().depth = 1.0f;
        minimap = &world.createObject("Minimap").addComponent<MinimapDisplay>();
    }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    void seconds(double s, float dt = 1.0f / 60.0f) { frames(static_cast<int>(s / dt + 0.5), dt); }
    // Frames of exactly one physics step each.
    void steps(int n) { frames(n, 0.02f); }

    std::vector<std::string> cues() const {
        std::vector<std::string> out;
        for (const Json& e : trace.of("cue")) out.push_back(e["clip"].get<std::string>());
        return out;
    }
    // Debug-log lines with exactly this text.
    int logCount(const std::string& text) const {
        int n = 0;
        for (const Json& e : trace.of("log")) n += e["text"] == text;
        return n;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const Json& e : trace.of("error")) out.push_back(e["text"].get<std::string>());
        return out;
    }
    size_t markersLeft() const { return world.countActiveWithTag("Surrender"); }

    GameObject& ground(const Vec3& size = Vec3(100.0f, 1.0f, 100.0f)) {
        GameObject& g = world.createObject("Ground");
        g.transform().setPosition(Vec3(0.0f, -size.y / 2.0f, 0.0f));
        g.addComponent<BoxCollider>().setSize(size);
        auto& source = g.addComponent<NavMeshSource>();
        source.size = size;
        return g;
    }

    // An object facing `forward` (the giant form's stand-in when only its facing matters).
    GameObject& facing(const std::string& name, const Vec3& forward, const Vec3& at = Vec3(0.0f)) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.transform().setRotation(lookRotation(forward));
        return o;
    }

    // A hit volume of the given kind ("Punch", "HKick", "Spinner"...) at `at`, its trigger collider
    // off until strike() switches it on, as an animation event does.
    GameObject& hitVolume(const std::string& tag, const Vec3& at) {
        GameObject& v = world.createObject(tag + "Volume");
        v.setTag(tag);
        v.transform().setPosition(at);
        auto& box = v.addComponent<BoxCollider>();
        box.setSize(Vec3(0.6f));
        box.setTrigger(true);
        box.setEnabled(false);
        return v;
    }
    // One blow: the volume's collider on for a few physics steps, then off again for `rest`.
    void strike(GameObject& volume, int rest = 1) {
        volume.getComponent<Collider>()->setEnabled(true);
        steps(3);
        volume.getComponent<Collider>()->setEnabled(false);
        steps(rest);
    }
};

// A behaviour that counts the solid contacts its object begins with a given object.
class ContactCounter : public Behaviour {
    ST_COMPONENT(ContactCounter)
public:
    const GameObject* with = nullptr;
    int touches = 0;
    static void describe(Fields<ContactCounter>&) {}
    void onCollisionEnter(const Collision& c) override {
        if (c.gameObject == with || (c.gameObject && with && c.gameObject->transform().isChildOf(with->transform())))
            ++touches;
    }
};

// A thrown disc: a solid ball tagged "Spinner" flying at `velocity` without gravity, counting the
// solid contacts it begins with `target`.
inline ContactCounter& throwDisc(EnemyWorld& w, const Vec3& from, const Vec3& velocity, const GameObject& target) {
    GameObject& disc = w.world.createObject("Disc");
    disc.setTag("Spinner");
    disc.transform().setPosition(from);
    disc.addComponent<SphereCollider>().setRadius(0.3f);
    auto& body = disc.addComponent<RigidBody>();
    body.setUseGravity(false);
    body.setVelocity(velocity);
    auto& counter = disc.addComponent<ContactCounter>();
    counter.with = &target;
    return counter;
}

// An enemy soldier floating in the air (no gravity, so a knock-back push shows as its velocity),
// with a trigger volume for blows, a solid capsule for discs, a punch volume, a marker, a death
// camera and the odd "Cube".
struct Soldier {
    GameObject* object = nullptr;
    EnemyScript* enemy = nullptr;
    Animator* anim = nullptr;
    RigidBody* body = nullptr;
    GameObject* marker = nullptr;
    GameObject* punchVolume = nullptr;
    GameObject* deathCam = nullptr;
    GameObject* cube = nullptr;
    GameObject* target = nullptr;

    Vec3 velocity() const { return body->velocity(); }
};

struct SoldierSetup {
    Vec3 at{0.0f, 5.0f, 0.0f};
    GameObject* giant = nullptr;            // `character`
    Vec3 targetForward{0.0f, 0.0f, 1.0f};   // facing of `target`
    std::string controller = "soldier.json";
    bool floating = true;                    // no gravity
    bool characterController = false;        // a character controller instead of a solid capsule
};

inline Soldier makeSoldier(EnemyWorld& w, const SoldierSetup& s = {}) {
    Soldier out;
    out.marker = &w.world.createObject("Marker");
    out.marker->setTag("Surrender");
    out.deathCam = &w.world.createObject("DeathCam");
    out.deathCam->addComponent<Camera>().depth = 2.0f;
    out.deathCam->setActive(false);
    out.cube = &w.world.createObject("Cube");
    out.target = &w.facing("Target", s.targetForward);

    auto root = GameObject::create("Soldier");
    root->setTag("Enemy");
    root->transform().setPosition(s.at);
    out.body = &root->addComponent<RigidBody>();
    out.body->setUseGravity(!s.floating);
    out.body->setFreezeRotation(true);
    if (s.characterController) {
        auto& cc = root->addComponent<CharacterController>();
        cc.setHeight(1.8f);
        cc.setRadius(0.4f);
        cc.setCenter(Vec3(0.0f, 0.9f, 0.0f));
    } else {
        auto& capsule = root->addComponent<CapsuleCollider>();
        capsule.setRadius(0.4f);
        capsule.setHeight(1.8f);
        capsule.setCenter(Vec3(0.0f, 0.9f, 0.0f));
    }
    auto& hurt = root->addComponent<BoxCollider>();
    hurt.setTrigger(true);
    hurt.setSize(Vec3(1.2f, 1.8f, 1.2f));
    hurt.setCenter(Vec3(0.0f, 0.9f, 0.0f));
    root->addComponent<MinimapMarker>();
    out.anim = &root->addComponent<Animator>();
    out.anim->useController(enemyController(s.controller));

    out.punchVolume = &root->createChild("PunchVolume");
    out.punchVolume->setTag("EPunch");
    out.punchVolume->transform().setLocalPosition(Vec3(0.0f, 1.2f, 0.7f));
    auto& fist = out.punchVolume->addComponent<BoxCollider>();
    fist.setTrigger(true);
    fist.setSize(Vec3(0.5f));
    fist.setEnabled(false);

    out.enemy = &root->addComponent<EnemyScript>();
    EnemyScript& e = *out.enemy;
    e.target = out.target;
    e.character = s.giant;
    e.Punch = out.punchVolume;
    e.Surrender = out.marker;
    e.Camerax = out.deathCam;
    e.MainCam = w.mainCam;
    e.Cube = out.cube;
    out.object = &w.world.attach(root);
    return out;
}

// A stand-in controller for the player forms: the parameters and the hit state their behaviours
// set, and no motion.
inline std::shared_ptr<const AnimatorController> playerFormController() {
    static const auto c = AnimatorController::fromJson(Json::parse(R"({
        "parameters": [
            {"name": "Run", "type": "bool"}, {"name": "TurnRight", "type": "bool"},
            {"name": "TurnLeft", "type": "bool"}, {"name": "Jump", "type": "bool"},
            {"name": "Dance", "type": "bool"}, {"name": "Death", "type": "bool"},
            {"name": "Punch", "type": "trigger"},
            {"name": "Speed", "type": "float"}, {"name": "SpeedN", "type": "float"}],
        "states": [{"name": "Idle", "loop": true}, {"name": "Hitimpact", "length": 0.3}],
        "transitions": [{"from": "Hitimpact", "to": "Idle", "hasExitTime": true}]
    })"), "player form");
    return c;
}

// The giant form: tagged "Player", a character controller for its ground test, a trigger volume
// that enemies' blows enter, an animator, and its PlayerScript (links left empty: only health
// and its random draw matter here).
struct Giant {
    GameObject* object = nullptr;
    PlayerScript* player = nullptr;
    CharacterController* cc = nullptr;
};

inline Giant makeGiant(EnemyWorld& w, const Vec3& at, int layer = kHeroLayer) {
    Giant g;
    auto root = GameObject::create("Giant");
    root->setTag("Player");
    root->setLayer(layer);
    root->transform().setPosition(at);
    g.cc = &root->addComponent<CharacterController>();
    g.cc->setHeight(4.0f);
    g.cc->setRadius(1.0f);
    g.cc->setCenter(Vec3(0.0f, 2.0f, 0.0f));
    auto& hurt = root->addComponent<BoxCollider>();
    hurt.setTrigger(true);
    hurt.setSize(Vec3(2.4f, 4.0f, 2.4f));
    hurt.setCenter(Vec3(0.0f, 2.0f, 0.0f));
    root->addComponent<Animator>().useController(playerFormController());
    g.player = &root->addComponent<PlayerScript>();
    g.object = &w.world.attach(root);
    return g;
}

}  // namespace st::game::test
