// The brute enemy: worn down by blows of either form, its fall, and its chase by path-finding.
#include "EnemyFixture.h"

#include "game/level/HumanScript.h"

#include <gmock/gmock.h>

namespace st::game::test {
namespace {

// A brute standing on the ground with its path-finding agent (the giant agent type), NavFollow,
// body, colliders, marker and detection volume, wired as a level scene wires it. Its body does
// not fall by itself: the agent holds it on the mesh (a body pulled down each step would move
// the object under the agent, which then starts again from where it was put), and drag stops
// the slide of a push.
struct Brute {
    GameObject* object = nullptr;
    BruteEnemyScript* brute = nullptr;
    BruteDetectScript* detect = nullptr;
    Animator* anim = nullptr;
    RigidBody* body = nullptr;
    NavMeshAgent* agent = nullptr;
    NavFollow* follow = nullptr;
    GameObject* marker = nullptr;
    GameObject* punchVolume = nullptr;
    Vec3 position() const { return object->transform().position(); }
};

Brute makeBrute(EnemyWorld& w, const Vec3& at, GameObject* giant, GameObject* human, const Vec3& targetForward) {
    Brute b;
    b.marker = &w.world.createObject("BruteMarker");
    b.marker->setTag("Surrender");
    GameObject& target = w.facing("BruteTarget", targetForward);

    auto root = GameObject::create("Brute");
    root->transform().setPosition(at);
    b.body = &root->addComponent<RigidBody>();
    b.body->setFreezeRotation(true);
    b.body->setUseGravity(false);
    b.body->setDrag(1.0f);
    auto& capsule = root->addComponent<CapsuleCollider>();
    capsule.setRadius(1.0f);
    capsule.setHeight(4.0f);
    capsule.setCenter(Vec3(0, 2, 0));
    auto& hurt = root->addComponent<BoxCollider>();
    hurt.setTrigger(true);
    hurt.setSize(Vec3(2.4f, 4.0f, 2.4f));
    hurt.setCenter(Vec3(0, 2, 0));
    root->addComponent<MinimapMarker>();
    b.agent = &root->addComponent<NavMeshAgent>();
    b.agent->agentType = "Giant";
    b.agent->speed = 6.0f;
    b.agent->acceleration = 30.0f;
    b.agent->radius = 1.0f;
    b.follow = &root->addComponent<NavFollow>();
    b.anim = &root->addComponent<Animator>();
    b.anim->useController(enemyController("brute.json"));

    b.punchVolume = &root->createChild("BrutePunch");
    b.punchVolume->setTag("EPunch");
    b.punchVolume->transform().setLocalPosition(Vec3(0, 2.5f, 1.6f));
    auto& fist = b.punchVolume->addComponent<BoxCollider>();
    fist.setTrigger(true);
    fist.setSize(Vec3(1.0f));
    fist.setEnabled(false);

    b.brute = &root->addComponent<BruteEnemyScript>();
    b.brute->target = &target;
    b.brute->character = giant;
    b.brute->humanCharacter = human;
    b.brute->Punch = b.punchVolume;
    b.brute->Surrender = b.marker;

    GameObject& volume = root->createChild("Detection");
    auto& box = volume.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize(Vec3(40, 8, 40));
    b.detect = &volume.addComponent<BruteDetectScript>();
    b.detect->enemy = root.get();
    b.detect->distancemin = 4.0f;
    b.object = &w.world.attach(root);
    return b;
}

struct BruteScene : ::testing::Test {
    EnemyWorld w;
    GameObject& ground = w.ground();
};

// A brute far from the player (its detection volume stays empty), struck by hit volumes.
struct BruteBlows : BruteScene {
    Giant giant = makeGiant(w, Vec3(40, 0, 40));
    Brute b = makeBrute(w, Vec3(0, 0, 0), giant.object, nullptr, Vec3(1, 0, 0));
    BruteBlows() {
        b.agent->isStopped = true;  // it stays where the blows land
        w.steps(3);
    }
    GameObject& volume(const std::string& tag) { return w.hitVolume(tag, b.position() + Vec3(0, 2, 0)); }
    int gotHits() const {
        int n = 0;
        for (const Json& e : w.trace.of("animstate")) n += e["object"] == "Brute" && e["state"] == "GotHit";
        return n;
    }
};

struct BlowCase {
    const char* name;
    std::vector<std::pair<std::string, int>> blows;  // (hit kind, how many), in order
    float healthAfter;
    bool dies;
    int flinches;
};

class BruteBlowTable : public BruteBlows, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(BruteBlowTable, EveryBlowOfEitherFormTakesTenHealth) {
    const BlowCase& c = GetParam();
    w.trace.clear();
    for (const auto& [tag, n] : c.blows) {
        GameObject& v = volume(tag);
        for (int i = 0; i < n; ++i) w.strike(v, 25);  // half a second apart: each blow flinches anew
    }
    EXPECT_FLOAT_EQ(b.brute->EnemyHealth, c.healthAfter);
    EXPECT_EQ(b.brute->death, c.dies);
    EXPECT_EQ(b.marker->activeSelf(), !c.dies);
    EXPECT_EQ(b.anim->getBool("Death"), c.dies);
    EXPECT_EQ(b.agent->enabled(), !c.dies);
    EXPECT_EQ(b.follow->enabled(), !c.dies);
    EXPECT_EQ(w.trace.of("minimap-remove").size(), c.dies ? 1u : 0u);
    EXPECT_EQ(gotHits(), c.flinches);
    EXPECT_TRUE(w.cues().empty());  // a brute makes no sound
}

INSTANTIATE_TEST_SUITE_P(
    Blows, BruteBlowTable,
    ::testing::Values(BlowCase{"NineteenGiantPunches", {{"Punch", 19}}, 10.0f, false, 19},
                      BlowCase{"TwentiethBlowMixedForms", {{"Punch", 5}, {"Kick", 5}, {"HPunch", 5}, {"HKick", 5}}, 0.0f, true, 20},
                      BlowCase{"TwentyHumanKicks", {{"HKick", 20}}, 0.0f, true, 20},
                      BlowCase{"DiscsBulletsAndEnemyBlowsDoNothing", {{"Spinner", 3}, {"Bullet", 3}, {"EPunch", 3}}, 200.0f, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Discs act by solid contact: a disc body that strikes the brute's capsule changes nothing.
TEST_F(BruteBlows, ADiscThatStrikesTheBruteDoesNothing) {
    ContactCounter& disc = throwDisc(w, b.position() + Vec3(-4, 2, 0), Vec3(20, 0, 0), *b.object);
    w.seconds(0.6);
    EXPECT_GE(disc.touches, 1);  // it did strike
    EXPECT_FLOAT_EQ(b.brute->EnemyHealth, 200.0f);
    EXPECT_FALSE(b.brute->death);
    EXPECT_TRUE(b.marker->activeSelf());
    EXPECT_EQ(gotHits(), 0);
    EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f);
}

TEST_F(BruteBlows, MarkerGoesInThePhysicsStepOfTheKillingBlow) {
    b.brute->EnemyHealth = 10.0f;
    GameObject& v = volume("Kick");
    v.getComponent<Collider>()->setEnabled(true);
    w.frames(1, 0.02f);
    EXPECT_TRUE(b.brute->death);
    EXPECT_EQ(w.markersLeft(), 0u);
}

TEST_F(BruteBlows, GiantKickOnADeadBruteFallsAgainWhileHumanBlowsAreIgnored) {
    b.brute->EnemyHealth = 10.0f;
    w.strike(volume("Punch"));
    ASSERT_TRUE(b.brute->death);
    w.seconds(1);  // the fall's push has died away
    b.body->setVelocity(Vec3(0));
    w.trace.clear();
    w.strike(volume("HPunch"));
    w.strike(volume("HKick"));
    EXPECT_FLOAT_EQ(b.brute->EnemyHealth, 0.0f);
    EXPECT_EQ(gotHits(), 0);

    GameObject& kick = volume("Kick");
    kick.getComponent<Collider>()->setEnabled(true);
    w.steps(2);  // the entry, then the push acts
    EXPECT_FLOAT_EQ(b.brute->EnemyHealth, -10.0f);
    EXPECT_TRUE(b.brute->death);
    EXPECT_NEAR(b.body->velocity().x, 2.0f * (1.0f - 0.02f), 1e-3f);  // along the target's facing (+x), less drag
    EXPECT_NEAR(b.body->velocity().z, 0.0f, 1e-3f);
    EXPECT_EQ(gotHits(), 1);
    EXPECT_EQ(w.trace.of("minimap-remove").size(), 0u);  // already fading: nothing more to remove
}

// A brute struck in the middle of its punch clip flinches ("GotHit") before its "EnemyAttackOff":
// its fist goes out with the flinch and with the death, and stays out.
TEST_F(BruteBlows, ABlowInTheMiddleOfAPunchPutsTheFistOut) {
    struct Case {
        const char* tag;
        float health;
        bool dies;
    } cases[] = {{"Punch", 200.0f, false}, {"HKick", 200.0f, false}, {"Kick", 10.0f, true}, {"HPunch", 10.0f, true}};
    Collider* fist = b.punchVolume->getComponent<Collider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " at " << c.health);
        b.brute->EnemyHealth = c.health;
        b.brute->death = false;
        b.brute->EnemyAttack();  // the punch clip's event: the fist is live
        ASSERT_TRUE(fist->enabled());
        GameObject& v = volume(c.tag);
        v.getComponent<Collider>()->setEnabled(true);
        w.steps(1);
        EXPECT_EQ(b.brute->death, c.dies);
        EXPECT_FALSE(fist->enabled());
        w.world.destroy(v);
        w.seconds(1);
        EXPECT_FALSE(fist->enabled());
    }
    // enemyDie called from elsewhere is a death too.
    b.brute->EnemyAttack();
    b.brute->enemyDie(1000.0f);
    EXPECT_FALSE(fist->enabled());
}

TEST_F(BruteBlows, DeathClipPutsTheBodyAwayAtItsEnd) {
    b.brute->EnemyHealth = 10.0f;
    w.strike(volume("Kick"));
    ASSERT_TRUE(b.brute->death);
    w.seconds(3.5);
    EXPECT_EQ(b.anim->currentStateName(), "Death");
    EXPECT_TRUE(b.object->activeSelf());
    w.seconds(1.0);
    EXPECT_FALSE(b.object->activeSelf());  // the clip's disable event at 4 s
}

TEST_F(BruteScene, KeepsTheGiantsDrawAndTheHumansStateEveryFrame) {
    Giant giant = makeGiant(w, Vec3(40, 0, 40));
    GameObject& humanObject = w.world.createObject("Human");
    humanObject.transform().setPosition(Vec3(-40, 0, 40));
    humanObject.addComponent<Animator>().useController(playerFormController());
    auto& human = humanObject.addComponent<HumanScript>();
    Brute b = makeBrute(w, Vec3(0, 0, 0), giant.object, &humanObject, Vec3(0, 0, 1));
    w.frames(1);
    EXPECT_EQ(b.brute->player.get(), giant.player);
    EXPECT_EQ(b.brute->human.get(), &human);
    giant.player->random = 1;
    human.currentState = HumanAnimationStates::Run;
    w.frames(1);
    EXPECT_FLOAT_EQ(b.brute->random, 1.0f);
    EXPECT_EQ(b.brute->humanStates, HumanAnimationStates::Run);
}

TEST_F(BruteScene, ChasesByPathFindingAroundAWallThenStandsToPunch) {
    // A wall across the straight line from the brute to the giant, with ways round at both ends.
    GameObject& wall = w.world.createObject("Wall");
    wall.transform().setPosition(Vec3(0, 2, 6));
    wall.addComponent<BoxCollider>().setSize(Vec3(16, 4, 1));
    wall.addComponent<NavMeshSource>().size = Vec3(16, 4, 1);
    wall.getComponent<NavMeshSource>()->obstacle = true;
    Giant giant = makeGiant(w, Vec3(0, 0, 14));
    Brute b = makeBrute(w, Vec3(0, 0, 0), giant.object, nullptr, Vec3(0, 0, 1));
    b.agent->setEnabled(false);  // off until the detection finds the player
    b.follow->setEnabled(false);

    w.seconds(0.5);
    EXPECT_TRUE(b.agent->enabled());
    EXPECT_TRUE(b.follow->enabled());
    EXPECT_TRUE(b.anim->getBool("Run"));
    EXPECT_EQ(b.anim->currentStateName(), "Run");
    EXPECT_GT(b.agent->remainingDistance(), 16.0f);  // round the wall, longer than the straight 14 m

    float widest = 0.0f;
    for (int i = 0; i < 60 * 8 && !b.anim->isInState("Punch"); ++i) {
        w.frames(1);
        widest = std::max(widest, std::abs(b.position().x));
        ASSERT_FALSE(std::abs(b.position().x) < 8.0f && std::abs(b.position().z - 6.0f) < 0.5f) << "through the wall";
    }
    EXPECT_GT(widest, 8.0f);  // it went round an end
    ASSERT_TRUE(b.anim->isInState("Punch"));
    EXPECT_LT(b.detect->distance, b.detect->distancemin);
    EXPECT_FALSE(b.agent->enabled());
    EXPECT_FALSE(b.follow->enabled());
    EXPECT_FALSE(b.anim->getBool("Run"));
    const Vec3 toGiant = glm::normalize(giant.object->transform().position() - b.position());
    EXPECT_GT(glm::dot(b.object->transform().forward(), toGiant), 0.99f);  // facing it

    // Its punch lands on the giant through the punch volume.
    w.seconds(1.2);
    EXPECT_LT(giant.player->currentHealth, 100);

    // The giant steps back to exactly the punch range: path-finding on again, no punch.
    Vec3 away = b.position() + glm::normalize(Vec3(toGiant.x, 0, toGiant.z)) * b.detect->distancemin;
    away.y = giant.object->transform().position().y;
    giant.object->transform().setPosition(away);
    b.detect->distancemin = glm::length(away - b.position());
    w.steps(1);
    EXPECT_TRUE(b.agent->enabled());
    EXPECT_TRUE(b.follow->enabled());
    EXPECT_TRUE(b.anim->getBool("Run"));
}

TEST_F(BruteScene, DeadBruteIgnoresThePlayerInItsVolume) {
    Giant giant = makeGiant(w, Vec3(0, 0, 10));
    Brute b = makeBrute(w, Vec3(0, 0, 0), giant.object, nullptr, Vec3(1, 0, 0));  // falls sideways
    w.steps(2);
    b.brute->enemyDie(200.0f);
    ASSERT_FALSE(b.agent->enabled());
    b.anim->setBool("Run", false);
    w.seconds(1);
    EXPECT_FALSE(b.agent->enabled());
    EXPECT_FALSE(b.follow->enabled());
    EXPECT_FALSE(b.anim->getBool("Run"));
    EXPECT_NEAR(b.position().z, 0.0f, 0.3f);
}

}  // namespace
}  // namespace st::game::test
