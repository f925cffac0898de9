// Small level scenes built in code for the player-form tests: a complete engine (Host), the
// level types registered, fake advertising services, an audio manager, and the giant or the
// human form standing on a ground box with its controls, panels and hit volumes.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/host/Host.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/AudioManager.h"
#include "game/level/HumanScript.h"
#include "game/level/LevelTypes.h"
#include "game/level/PlayerScript.h"
#include "game/monetisation/AdsNetwork.h"
#include "helpers/FakeAds.h"
#include "helpers/TraceLog.h"

#include <memory>
#include <string>
#include <vector>

namespace st::game::test {

// The path starts from the source directory set at build time, so the tests find their data from
// any working directory.
inline std::string levelData(const std::string& file) {
    return std::string(STOMPTOWN_SOURCE_DIR) + "/tests/game/level/data/" + file;
}

// The file is read on the first call and the one controller is then shared by every giant in the
// test program. It is const, so one test cannot change it for the next.
inline std::shared_ptr<const AnimatorController> giantController() {
    static auto c = AnimatorController::fromFile(levelData("giant.controller.json"));
    return c;
}
inline std::shared_ptr<const AnimatorController> humanController() {
    static auto c = AnimatorController::fromFile(levelData("human.controller.json"));
    return c;
}

// A complete engine with the level's types, fake adverts, an advertising front and an audio
// manager whose cues show in the trace as "cue" {"clip"}.
struct LevelWorld {
    // The lambda runs on the spot so that the level types' registration is in the options before
    // Host is constructed. Members initialise in declaration order, and `world`, `trace` and `ads`
    // each need the one before them or the host, so keep this order.
    Host host{[] {
        HostOptions o;
        o.registerTypes = [](TypeRegistry& t) { registerLevelTypes(t); };
        return o;
    }()};
    World& world = host.world();
    st::test::TraceLog trace{world};
    st::test::FakeAds ads = st::test::FakeAds::install(world);

    LevelWorld() {
        GameObject& front = world.createObject("AdsNetwork");
        front.addComponent<AdsNetwork>();
        // Built detached and attached at the end of the constructor, so the clip names and the
        // audio source are in place before the manager enters the world.
        auto sounds = GameObject::create("AudioManager");
        sounds->addComponent<AudioSource>().playOnAwake = false;
        auto& manager = sounds->addComponent<AudioManager>();
        manager.playerPunch = "playerPunch";
        manager.LevelFialSound = "levelFail";
        manager.adSource = {ComponentLink<AudioSource>(sounds->getComponent<AudioSource>())};
        world.attach(sounds);
    }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // Adding 0.5 rounds to the nearest frame. As a float, 1/60 is slightly too large, so 0.1 s
    // gives just under 6 and a plain cast would run only 5 frames.
    void seconds(double s, float dt = 1.0f / 60.0f) { frames(static_cast<int>(s / dt + 0.5), dt); }

    // Clips of the audio cues played so far.
    std::vector<std::string> cues() const {
        // Lists cues in the order they were traced, repeats included, since the trace was last
        // cleared.
        std::vector<std::string> out;
        for (const Json& e : trace.of("cue")) out.push_back(e["clip"].get<std::string>());
        return out;
    }
    // Full-screen adverts shown (interstitials, rewarded videos, service videos).
    int advertsShown() const {
        int n = 0;
        // The names of the recorded calls decide. The second test also accepts text after
        // "video.show", and a call that meets both conditions still counts once.
        for (const std::string& c : *ads.calls)
            if (c.ends_with(".show") || c.starts_with("video.show")) ++n;
        return n;
    }

    GameObject& ground(const Vec3& size = Vec3(200.0f, 1.0f, 200.0f), int layer = 0) {
        GameObject& g = world.createObject("Ground");
        g.setLayer(layer);
        // Lowered by half its thickness so that the top face lies at y = 0: a box 1 high is
        // centred at -0.5. Forms placed at the default position therefore stand on it whatever its
        // size.
        g.transform().setPosition(Vec3(0.0f, -size.y / 2.0f, 0.0f));
        g.addComponent<BoxCollider>().setSize(size);
        return g;
    }
};

// The giant form on the ground, wired as a level scene wires it.
struct Giant {
    GameObject* object = nullptr;
    PlayerScript* player = nullptr;
    Animator* anim = nullptr;
    CharacterController* cc = nullptr;
    RigidBody* body = nullptr;
    GameObject *controls = nullptr, *punchButton = nullptr, *kickButton = nullptr, *flyingButton = nullptr;
    GameObject *youLose = nullptr, *punchVolume = nullptr, *kickVolume = nullptr;
    Slider* health = nullptr;
    Text* discs = nullptr;
    std::vector<ParticleEffect*> particles;
    // Not attached to the world, so the Giant holds it itself, and the player is given only the
    // pointer from get(). Keep the Giant for as long as its player runs.
    std::shared_ptr<GameObject> crackTemplate = GameObject::create("GroundBreak");

    bool flag(const char* name) const { return anim->getBool(name); }
    std::string state() const { return anim->currentStateName(); }
    bool onGround() const { return cc->isGrounded(); }
};

// Builds the canvas and the giant as detached trees, links them, and only then attaches both. `at`
// is where the feet go. No ground is made here, so the caller adds it with ground().
inline Giant makeGiant(LevelWorld& lw, const Vec3& at = Vec3(0.0f)) {
    Giant g;
    auto ui = GameObject::create("Canvas");
    GameObject& controls = ui->createChild("Controls");
    g.punchButton = &controls.createChild("PunchButton");
    g.kickButton = &controls.createChild("KickButton");
    g.flyingButton = &controls.createChild("FlyButton");
    g.flyingButton->setActive(false);
    g.controls = &controls;
    g.youLose = &ui->createChild("YouLose");
    g.youLose->setActive(false);
    GameObject& bar = ui->createChild("Health");
    g.health = &bar.addComponent<Slider>();
    // The range is set before the value so that 100 lies inside it. As it reaches down to -100, a
    // health of 0 is the middle of the bar and not its end.
    g.health->maxValue = 100.0f;
    g.health->minValue = -100.0f;
    g.health->setValueWithoutNotify(100.0f);
    g.discs = &ui->createChild("Discs").addComponent<Text>();

    auto root = GameObject::create("Giant");
    root->setTag("Player");
    root->transform().setPosition(at);
    g.cc = &root->addComponent<CharacterController>();
    // Half the height equals the centre's y, so the capsule's lowest point is at the root's
    // origin.
    g.cc->setHeight(4.0f);
    g.cc->setRadius(1.0f);
    g.cc->setCenter(Vec3(0.0f, 2.0f, 0.0f));
    g.body = &root->addComponent<RigidBody>();
    auto& hurtBox = root->addComponent<BoxCollider>();  // the volume enemies' blows enter
    hurtBox.setTrigger(true);
    // Reaches 1.2 to each side, 0.2 beyond the controller's radius of 1, so a blow can enter this
    // volume without touching the controller.
    hurtBox.setSize(Vec3(2.4f, 4.0f, 2.4f));
    hurtBox.setCenter(Vec3(0.0f, 2.0f, 0.0f));
    g.anim = &root->addComponent<Animator>();
    g.anim->useController(giantController());

    // The tags tell the two blows apart, and differ from the human form's "HPunch" and "HKick".
    // Both volumes start switched off, so standing near something is not yet a hit.
    for (const char* name : {"Punch", "Kick"}) {
        GameObject& v = root->createChild(std::string(name) + "Volume");
        v.setTag(name);
        v.transform().setLocalPosition(Vec3(0.0f, 2.5f, 2.0f));
        auto& box = v.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setEnabled(false);
        (std::string(name) == "Punch" ? g.punchVolume : g.kickVolume) = &v;
    }
    for (int i = 1; i <= 3; ++i) {
        auto& p = root->createChild("Sparks" + std::to_string(i)).addComponent<ParticleEffect>();
        // Off, so that an effect found playing was started by something during the test.
        p.playOnAwake = false;
        g.particles.push_back(&p);
    }

    // Added after the controller, body, animator and child volumes, so whatever the script looks
    // up on its own object is already there.
    g.player = &root->addComponent<PlayerScript>();
    PlayerScript& p = *g.player;
    p.groundBreak = g.crackTemplate.get();
    p.healthSlider = g.health;
    p.youLose = g.youLose;
    p.Controls = g.controls;
    p.par1 = g.particles[0];
    p.par2 = g.particles[1];
    p.par3 = g.particles[2];
    p.punch = g.punchVolume;
    p.kick = g.kickVolume;
    p.punchButton = g.punchButton;
    p.kickButton = g.kickButton;
    p.flyingButton = g.flyingButton;
    p.spinnerText = g.discs;

    // The canvas goes in first, so the panels and buttons the player links to are in the world
    // when it arrives.
    lw.world.attach(ui);
    g.object = &lw.world.attach(root);
    return g;
}

// The human form standing on ground of layer 10.
struct Human {
    // Plain pointers into the world, as in Giant, but this form has no CharacterController,
    // buttons or disc text to offer.
    GameObject* object = nullptr;
    HumanScript* human = nullptr;
    Animator* anim = nullptr;
    RigidBody* body = nullptr;
    GameObject *controls = nullptr, *youLose = nullptr, *punchVolume = nullptr, *kickVolume = nullptr;
    Slider* health = nullptr;
    std::vector<ParticleEffect*> particles;

    bool flag(const char* name) const { return anim->getBool(name); }
    std::string state() const { return anim->currentStateName(); }
};

inline Human makeHuman(LevelWorld& lw, const Vec3& at = Vec3(0.0f)) {
    Human h;
    auto ui = GameObject::create("HumanCanvas");
    h.controls = &ui->createChild("Controls");
    h.youLose = &ui->createChild("YouLose");
    h.youLose->setActive(false);
    h.health = &ui->createChild("Health").addComponent<Slider>();
    // Unlike makeGiant, nothing sets the value here, so a test that depends on the starting health
    // should set or check it.
    h.health->maxValue = 100.0f;
    h.health->minValue = -100.0f;

    auto root = GameObject::create("Human");
    root->setTag("Player");
    root->transform().setPosition(at);
    auto& capsule = root->addComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    capsule.setCenter(Vec3(0.0f, 0.9f, 0.0f));
    h.body = &root->addComponent<RigidBody>();
    // Without this the physics could tip the upright capsule over when it is pushed.
    h.body->setFreezeRotation(true);
    auto& hurtBox = root->addComponent<BoxCollider>();
    hurtBox.setTrigger(true);
    // 0.4 to each side against the capsule's radius of 0.3, which leaves a margin of 0.1 where a
    // fist reaches the form without pushing it.
    hurtBox.setSize(Vec3(0.8f, 1.8f, 0.8f));
    hurtBox.setCenter(Vec3(0.0f, 0.9f, 0.0f));
    h.anim = &root->addComponent<Animator>();
    h.anim->useController(humanController());
    for (const char* name : {"HPunch", "HKick"}) {
        GameObject& v = root->createChild(std::string(name) + "Volume");
        v.setTag(name);
        v.transform().setLocalPosition(Vec3(0.0f, 1.2f, 0.6f));
        auto& box = v.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setEnabled(false);
        (std::string(name) == "HPunch" ? h.punchVolume : h.kickVolume) = &v;
    }
    for (int i = 1; i <= 3; ++i) {
        auto& p = root->createChild("Dust" + std::to_string(i)).addComponent<ParticleEffect>();
        p.playOnAwake = false;
        h.particles.push_back(&p);
    }

    h.human = &root->addComponent<HumanScript>();
    HumanScript& s = *h.human;
    s.healthSlider = h.health;
    s.youLose = h.youLose;
    s.Controls = h.controls;
    s.par1 = h.particles[0];
    s.par2 = h.particles[1];
    s.par3 = h.particles[2];
    s.punch = h.punchVolume;
    s.kick = h.kickVolume;

    lw.world.attach(ui);
    h.object = &lw.world.attach(root);
    return h;
}

// An enemy's punch volume beside a form: each strike switches its trigger collider on inside
// the form's volume (an entry) and off again a step later.
struct EnemyFist {
    GameObject* object = nullptr;
    BoxCollider* box = nullptr;
};

// The cube reaches 0.25 from `at`. Beside a giant at the origin, whose hurt box ends at 1.2, an x
// of 1.3 overlaps that box by 0.15 yet stays clear of the controller's radius of 1.
inline EnemyFist makeFist(LevelWorld& lw, const std::string& tag, const Vec3& at) {
    EnemyFist f;
    f.object = &lw.world.createObject("Fist");
    f.object->setTag(tag);
    f.object->transform().setPosition(at);
    f.box = &f.object->addComponent<BoxCollider>();
    f.box->setTrigger(true);
    f.box->setSize(Vec3(0.5f));
    f.box->setEnabled(false);
    return f;
}

// Each call runs six frames, 0.1 s of game time, which tests that measure time have to count. The
// three frames after switching off let the physics see the volume leave, so the next strike is a
// new entry.
inline void strike(LevelWorld& lw, EnemyFist& f) {
    f.box->setEnabled(true);
    lw.frames(3);  // at least one physics step with the volume on
    f.box->setEnabled(false);
    lw.frames(3);
}

}  // namespace st::game::test
