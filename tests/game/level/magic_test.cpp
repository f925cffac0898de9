// The giant's magic: the selection panel and its attack controls, the attacks' guards, delays
// and turn-offs, and the three effect kinds with their hit rule (soldiers die by MagicDeath,
// brutes stand). Small scenes built in code, read through the trace.
#include "../enemies/EnemyFixture.h"

#include "game/enemies/BruteEnemyScript.h"
#include "game/level/MagicEffects.h"

#include <gmock/gmock.h>

namespace st::game::test {
namespace {

using ::testing::ElementsAre;

std::shared_ptr<const AnimatorController> attackController() {
    static const auto c = [] {
        Json states = Json::array({Json{{"name", "Idle"}, {"loop", true}}});
        Json transitions = Json::array();
        for (int i = 1; i <= 12; ++i) {
            const std::string name = "Attack" + std::to_string(i);
            states.push_back(Json{{"name", name}, {"length", 1.0}});
            // Every attack lasts its one second and falls back to Idle. No transition leads into
            // an attack, so the code under test has to enter the state itself.
            transitions.push_back(Json{{"from", name}, {"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 1.0}});
        }
        return AnimatorController::fromJson(Json{{"defaultState", "Idle"}, {"states", states}, {"transitions", transitions}},
                                            "attacks");
    }();
    return c;
}

// The giant with its fifteen effect objects (inactive), its attack controls and the panel.
struct Mage {
    // These point into the object tree that makeMage attaches to the world, so a Mage is of use
    // only while its EnemyWorld lives.
    GameObject* object = nullptr;
    PlayerScript* player = nullptr;
    std::vector<GameObject*> effects;  // Effect1 .. Effect15 at [0] .. [14]
    std::vector<GameObject*> controls;
    GameObject* panel = nullptr;
};

// Builds and links the whole giant while it is detached and attaches it last, so PlayerScript
// enters the world with its effects, controls and panel already set.
Mage makeMage(EnemyWorld& w) {
    Mage m;
    auto root = GameObject::create("Giant");
    root->setTag("Player");
    root->addComponent<Animator>().useController(attackController());
    for (int i = 1; i <= 15; ++i) {
        m.effects.push_back(&root->createChild("Effect" + std::to_string(i)));
        // Effects must start switched off: an active effect is what guards an attack, so one left
        // on would block the attack it belongs to.
        m.effects.back()->setActive(false);
    }
    auto ui = GameObject::create("Canvas");
    for (int i = 1; i <= 4; ++i) m.controls.push_back(&ui->createChild("EffectBtn" + std::to_string(i)));
    m.panel = &ui->createChild("EffectPanel");
    m.panel->setActive(false);
    m.player = &root->addComponent<PlayerScript>();
    PlayerScript& p = *m.player;
    // Gives the numbered fields an index. The order must follow the field numbers: links[11] is
    // Effect12 and receives effects[11], the child named "Effect12".
    ObjectLink* links[] = {&p.Effect1, &p.Effect2, &p.Effect3, &p.Effect4, &p.Effect5, &p.Effect6, &p.Effect7, &p.Effect8,
                           &p.Effect9, &p.Effect10, &p.Effect11, &p.Effect12, &p.Effect13, &p.Effect14, &p.Effect15};
    for (int i = 0; i < 15; ++i) *links[i] = m.effects[i];
    p.EffectBtn1 = m.controls[0];
    p.EffectBtn2 = m.controls[1];
    p.EffectBtn3 = m.controls[2];
    p.EffectBtn4 = m.controls[3];
    p.EffectPanel = m.panel;
    w.world.attach(ui);
    m.object = &w.world.attach(root);
    return m;
}

// Counts entries into a state since the world began, by state name alone, so a test compares
// running totals: a second Attack1 gives 2.
int plays(const EnemyWorld& w, const std::string& state) {
    int n = 0;
    for (const Json& e : w.trace.of("animstate")) n += e["state"] == state;
    return n;
}

struct AttackCase {
    int i;
    const char* state;
    // Counted from 1 like the field names, so the object is effects[shown - 1].
    int shown;      // the effect object it switches on (0: none)
    double delay;   // seconds of game clock until it shows
    double offAt;   // seconds after it shows that it goes again (0: it stays)
};

TEST(Magic, EachAttackPlaysItsStateAndShowsItsEffectOnTime) {
    // The number passed in need not match the state or the effect: 10, 11 and 12 all show Effect1,
    // and 16 plays Attack6 as 6 does but shows Effect7. 13 and 0 stand for numbers that start no
    // attack.
    const AttackCase cases[] = {
        {1, "Attack1", 1, 0.5, 0},   {2, "Attack2", 2, 0.5, 0},   {3, "Attack3", 12, 0.1, 2.8},
        {4, "Attack4", 10, 1.2, 1.5}, {5, "Attack5", 8, 1.0, 0},   {6, "Attack6", 4, 0.0, 0},
        {7, "Attack7", 13, 0.0, 4.5}, {8, "Attack8", 14, 1.15, 0}, {9, "Attack9", 15, 1.3, 5.0},
        {10, "Attack10", 1, 0.0, 0}, {11, "Attack11", 1, 0.0, 0}, {12, "Attack12", 1, 0.0, 0},
        {16, "Attack6", 7, 0.0, 0},  {13, nullptr, 0, 0, 0},      {0, nullptr, 0, 0, 0},
    };
    for (const AttackCase& c : cases) {
        SCOPED_TRACE(c.i);
        EnemyWorld w;
        Mage m = makeMage(w);
        w.frames(1);
        const double t0 = w.world.time();
        m.player->MajicEffect1(c.i);
        w.frames(1);
        // Lists every active effect by its number, so comparing with a single number also proves
        // that no other effect came on.
        auto activeNow = [&] {
            std::vector<int> on;
            for (int k = 0; k < 15; ++k)
                if (m.effects[k]->activeSelf()) on.push_back(k + 1);
            return on;
        };
        if (!c.state) {
            // Two seconds outlast the longest delay in the table, 1.3, so a late effect would be
            // seen.
            w.seconds(2);
            EXPECT_TRUE(activeNow().empty());
            for (const Json& e : w.trace.of("animstate")) EXPECT_EQ(e["state"], "Idle");
            continue;
        }
        // Steps to just short of the due time and expects nothing yet. For Attack4, due at 1.2,
        // that is about 1.17 seconds.
        if (c.delay > 0) {
            while (w.world.time() - t0 < c.delay - 0.03) w.frames(1);
            EXPECT_TRUE(activeNow().empty());
        }
        while (!m.effects[c.shown - 1]->activeSelf() && w.world.time() - t0 < 3) w.frames(1);
        // The search above gives up after 3 seconds, so an effect that fails to appear ends as a
        // failed check here and not as an endless loop.
        EXPECT_NEAR(w.world.time() - t0, c.delay, 0.02);
        EXPECT_THAT(activeNow(), ElementsAre(c.shown));
        EXPECT_EQ(plays(w, c.state), 1);
        const double shownAt = w.world.time();
        // Stops 0.05 before the turn-off, or waits 6 seconds, longer than the latest turn-off of
        // 5.0, for an effect that stays. Attack3 is still up at 2.75 and gone at 2.85.
        w.seconds(c.offAt > 0 ? c.offAt - 0.05 : 6.0);
        EXPECT_TRUE(m.effects[c.shown - 1]->activeSelf());
        if (c.offAt > 0) {
            w.seconds(0.1);
            EXPECT_FALSE(m.effects[c.shown - 1]->activeSelf());
            EXPECT_NEAR(w.world.time() - shownAt, c.offAt, 0.1);
        }
    }
}

// The guard is the effect's active flag, not the pending call, so during the half second before
// Effect1 shows a repeated call is accepted.
TEST(Magic, AnAttackStartsOnceWhileItsGuardIsUpAndTwiceBeforeIt) {
    EnemyWorld w;
    Mage m = makeMage(w);
    w.frames(1);
    m.player->MajicEffect1(1);
    w.seconds(0.2);
    m.player->MajicEffect1(1);  // Effect1 is not up yet: a second PlayAnim1 is scheduled
    w.seconds(0.35);
    ASSERT_TRUE(m.effects[0]->activeSelf());
    // At about 0.55 seconds the first call, due at 0.5, has fired; the second, made at 0.2 and due
    // at 0.7, is still waiting.
    EXPECT_TRUE(m.player->isInvoking("PlayAnim1"));
    w.seconds(0.7);  // the attack state is over
    EXPECT_FALSE(m.player->isInvoking("PlayAnim1"));
    // One entry for two calls: the second came while Attack1 was still playing and did not enter
    // the state afresh.
    EXPECT_EQ(plays(w, "Attack1"), 1);
    m.player->MajicEffect1(1);  // guarded by Effect1, which is up: nothing
    w.frames(2);
    EXPECT_EQ(plays(w, "Attack1"), 1);
    EXPECT_FALSE(m.player->isInvoking("PlayAnim1"));
    m.player->MajicEffect1(10);  // guarded by Effect10, which is down: shows Effect1, already up
    w.frames(2);
    EXPECT_EQ(plays(w, "Attack10"), 1);
    EXPECT_TRUE(m.effects[0]->activeSelf());
    // Once the effect has gone, the attack works again.
    m.effects[0]->setActive(false);
    // Lets Attack10 run out its second, so that the next Attack1 starts from Idle and counts as a
    // new entry.
    w.seconds(1.2);
    m.player->MajicEffect1(1);
    w.seconds(0.6);
    EXPECT_EQ(plays(w, "Attack1"), 2);
    EXPECT_TRUE(m.effects[0]->activeSelf());
}

TEST(Magic, ThePanelShowsOneAttackControl) {
    EnemyWorld w;
    auto& sounds = *w.world.find("AudioManager")->getComponent<AudioManager>();
    // Two different clip names let the cue list at the end tell opening the panel from choosing an
    // effect.
    sounds.ButtonClick = "click";
    sounds.ButtonClick1 = "choose";
    Mage m = makeMage(w);
    w.frames(1);
    m.player->EffectPanelTurnOn();
    m.player->EffectPanelTurnOn();  // already open: no sound
    EXPECT_TRUE(m.panel->activeSelf());
    // All four controls start active, so this shows that the choice switches the other three off
    // as well as leaving the third on.
    m.player->ChangeMagicEffect(3);
    EXPECT_FALSE(m.panel->activeSelf());
    std::vector<bool> shown;
    for (GameObject* c : m.controls) shown.push_back(c->activeSelf());
    EXPECT_THAT(shown, ElementsAre(false, false, true, false));
    m.player->EffectPanelTurnOn();
    m.player->ChangeMagicEffect(0);  // no such choice: controls as they were, the panel closes
    EXPECT_FALSE(m.panel->activeSelf());
    shown.clear();
    for (GameObject* c : m.controls) shown.push_back(c->activeSelf());
    EXPECT_THAT(shown, ElementsAre(false, false, true, false));
    w.frames(1);
    // Two cues for each open and choose round. The repeated open adds none, while the choice of 0
    // still plays its sound.
    EXPECT_THAT(w.cues(), ElementsAre("click", "choose", "click", "choose"));
}

// A brute as far as magic goes: its marker, a child collider, tagged "Enemy" even, and no EnemyScript.
struct BruteStandIn {
    GameObject* object;
    BruteEnemyScript* brute;
    GameObject* marker;
};

// The body and script sit on the root and the collider on a child, so a hit on the collider has to
// be traced to its parent. Without gravity the brute stays at the height it is given.
BruteStandIn makeBruteStandIn(EnemyWorld& w, const Vec3& at) {
    BruteStandIn b{};
    b.marker = &w.world.createObject("BruteMarker");
    b.marker->setTag("Surrender");
    auto root = GameObject::create("Brute");
    root->setTag("Enemy");
    root->transform().setPosition(at);
    root->addComponent<RigidBody>().setUseGravity(false);
    GameObject& body = root->createChild("Body");
    body.addComponent<CapsuleCollider>().setRadius(1.0f);
    b.brute = &root->addComponent<BruteEnemyScript>();
    // The tests read this marker's active flag to tell whether the brute still stands.
    b.brute->Surrender = b.marker;
    b.object = &w.world.attach(root);
    return b;
}

// A soldier moved by a character controller with its solid capsule on a child, as the level's
// soldiers are.
Soldier soldierWithChildCollider(EnemyWorld& w, const Vec3& at, GameObject* giant) {
    SoldierSetup s;
    s.at = at;
    s.giant = giant;
    s.characterController = true;
    Soldier out = makeSoldier(w, s);
    GameObject& body = out.object->createChild("Body");
    auto& capsule = body.addComponent<CapsuleCollider>();
    capsule.setRadius(0.4f);
    capsule.setHeight(1.6f);
    capsule.setCenter(Vec3(0.0f, 0.9f, 0.0f));
    return out;
}

TEST(Magic, EffectsKillSoldiersByMagicDeathAndLeaveBrutesStanding) {
    enum Kind { Projectile, Ray };
    for (Kind kind : {Projectile, Ray}) {
        SCOPED_TRACE(kind == Projectile ? "projectile" : "ray");
        EnemyWorld w;
        GameObject& giant = w.facing("Giant", Vec3(0, 0, 1));
        Soldier s = soldierWithChildCollider(w, Vec3(-1, 5, 10), &giant);
        BruteStandIn b = makeBruteStandIn(w, Vec3(1, 5, 14));
        GameObject& effect = w.world.createObject("Effect1", &giant);
        effect.transform().setLocalPosition(Vec3(0, 5.5f, 2));
        if (kind == Projectile) {
            auto& p = effect.addComponent<EffectProjectile>();
            p.speed = 20.0f;
            p.radius = 2.0f;
            p.lifetime = 1.5f;
            p.impact = &effect.addComponent<ParticleEffect>();
            // Keeps activation from playing the burst, so playCount counts impacts alone.
            p.impact.get()->playOnAwake = false;
        } else {
            // A ray that turns through the soldier and then the brute.
            effect.transform().setLocalRotation(lookRotation(Vec3(-0.5f, 0, 1)));
            auto& r = effect.addComponent<EffectRay>();
            r.range = 20.0f;
            // Over its 1.5 seconds the ray turns 60 degrees, from about 27 left of straight ahead
            // to about 33 right, which takes it across both targets.
            r.sweepRate = 40.0f;
            r.lifetime = 1.5f;
        }
        effect.setActive(false);
        w.frames(1);
        effect.setActive(true);
        // Ends within the 1.5 second lifetime, so the results are read while the effect is still
        // on; the further 0.2 below passes the end.
        w.seconds(1.4);
        EXPECT_TRUE(s.enemy->death);
        EXPECT_FALSE(s.marker->activeSelf());
        // Exactly one entry with two targets in the effect's path: neither the brute nor a
        // repeated touch adds another.
        EXPECT_EQ(w.logCount("eFFECT"), 1);
        EXPECT_TRUE(b.marker->activeSelf());
        EXPECT_TRUE(w.trace.of("timescale").empty());  // no cut, no disable
        w.seconds(0.2);
        EXPECT_FALSE(effect.activeSelf());  // its effect over, it switched itself off
        if (kind == Projectile) {
            EXPECT_GE(effect.getComponent<ParticleEffect>()->playCount(), 2u);  // one burst per collider struck
            // Played again, it starts from where it started.
            effect.setActive(true);
            // At speed 20 for 1.5 seconds the flight covers about 30 units, so a local z of 2
            // shows that activation put the effect back.
            EXPECT_NEAR(effect.transform().localPosition().z, 2.0f, 1e-4);
        }
    }
}

TEST(Magic, TheModelSwapEffectKillsOnlyASoldierNamedEnemyRanged) {
    for (const char* name : {"EnemyRanged", "Gunman1"}) {
        SCOPED_TRACE(name);
        EnemyWorld w;
        GameObject& giant = w.facing("Giant", Vec3(0, 0, 1));
        Soldier s = soldierWithChildCollider(w, Vec3(0, 5, 8), &giant);
        s.object->setName(name);
        GameObject& rock = w.world.createObject("Effect8");
        // Height 6 nearly matches the middle of the soldier's capsule, 5 + 0.9, so the rock meets
        // it squarely.
        rock.transform().setPosition(Vec3(0, 6, 0));
        rock.addComponent<SphereCollider>().setRadius(0.8f);
        rock.addComponent<RigidBody>().setUseGravity(false);
        GameObject& whole = w.world.createObject("Rock", &rock);
        GameObject& burst = w.world.createObject("Burst", &rock);
        auto& m = rock.addComponent<EffectModelSwap>();
        m.launch = Vec3(0, 0, 20);
        m.lifetime = 2.0f;
        m.model = &whole;
        m.swap = &burst;
        rock.addComponent<MagicDetect>();
        rock.setActive(false);
        w.frames(1);
        rock.setActive(true);
        EXPECT_TRUE(whole.activeSelf());
        // Read before any frame runs. The test did not switch the burst off itself, so activating
        // the rock must have done it.
        EXPECT_FALSE(burst.activeSelf());
        w.seconds(1.0);
        EXPECT_FALSE(whole.activeSelf());
        EXPECT_TRUE(burst.activeSelf());
        EXPECT_EQ(s.enemy->death, std::string(name) == "EnemyRanged");
        // Expected under both names: the rock did touch Gunman1, so his survival comes from the
        // name and not from a miss.
        EXPECT_GE(w.logCount("O yes Body"), 1);
        // Brings the total to 2.2 seconds, past the rock's lifetime of 2.0.
        w.seconds(1.2);
        EXPECT_FALSE(rock.activeSelf());
    }
}

}  // namespace
}  // namespace st::game::test
