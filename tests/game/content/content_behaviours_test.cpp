// The content's own pieces beside the game's behaviours, each in a small world built
// in code: the gameplay camera, the joystick turn, the player anchor, the world bounds, the alert
// volume, the body at rest, the form switch and the quit control.
#include "engine/animation/Animator.h"
#include "engine/host/Host.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/content/AlertVolume.h"
#include "game/content/BodyAtRest.h"
#include "game/content/FormSwitch.h"
#include "game/content/JoystickTurn.h"
#include "game/content/PlayerAnchor.h"
#include "game/content/QuitGame.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/content/ThirdPersonCamera.h"
#include "game/content/WorldBounds.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/NavFollow.h"
#include "game/level/HumanScript.h"
#include "game/level/PlayerScript.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace st::game::test {
namespace {

// Base of the fixtures here: a host with the game's types registered and an otherwise empty world.
// The member order matters, since world is a reference into host and trace is built on world. A
// derived struct's own member initialisers may use world because this base is complete before they
// run.
struct Small {
    Host host{[] {
        HostOptions o;
        o.registerTypes = [](TypeRegistry& t) { registerGameTypes(t); };
        return o;
    }()};
    World& world = host.world();
    st::test::TraceLog trace{world};

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
    // Turns seconds into whole frames of 1/60 s. The added half rounds to the nearest frame, so
    // 0.2 s gives 12 frames even if the product lands slightly below 12, where a plain cast would
    // drop one.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    GameObject& box(const std::string& name, const Vec3& at, const Vec3& size) {
        GameObject& g = world.createObject(name);
        g.transform().setPosition(at);
        g.addComponent<BoxCollider>().setSize(size);
        return g;
    }
    // The slab is 1 m thick and centred half a metre down, which puts its top face at y = 0, the
    // height where the forms' feet are placed.
    GameObject& ground() { return box("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200)); }
    // Several objects may carry the Player tag at once. The tests tell the form that is out from
    // the other by which one is active, so a second form has to be switched off by the caller.
    GameObject& player(const std::string& name, const Vec3& at, float yaw = 0.0f) {
        GameObject& p = world.createObject(name);
        p.setTag("Player");
        p.transform().setPosition(at);
        p.transform().setEulerAngles(Vec3(0, yaw, 0));
        return p;
    }
};

// Heading in degrees: 0 along +Z and 90 along +X. The result lies between -180 and 180, so a
// difference of two headings has to be wrapped before it is compared.
float yawOf(const Transform& t) { return glm::degrees(std::atan2(t.forward().x, t.forward().z)); }

// ---------------------------------------------------------------- ThirdPersonCamera

struct CameraWorld : Small {
    GameObject& target = player("Giant", Vec3(0), 0.0f);
    GameObject& camObject = world.createObject("MainCamera");
    ThirdPersonCamera* cam = nullptr;
    CameraWorld() {
        camObject.addComponent<Camera>();
        cam = &camObject.addComponent<ThirdPersonCamera>();
        // These settings go in before the single frame below. The first test reads the camera
        // straight after that frame, so the frame must already put it in place at (0, 10, -20),
        // with no easing in from where it was created.
        cam->distance = 20.0f;
        cam->height = 10.0f;
        cam->lookHeight = 4.0f;
        frames(1);
    }
    Vec3 at() const { return camObject.transform().position(); }
};

TEST(ThirdPersonCamera, StandsBehindAndAboveLookingAtTheForm) {
    CameraWorld w;
    EXPECT_NEAR(w.at().x, 0.0f, 1e-3f);
    EXPECT_NEAR(w.at().y, 10.0f, 1e-3f);
    EXPECT_NEAR(w.at().z, -20.0f, 1e-3f);
    // The point looked at is the form's origin raised by lookHeight, (0, 4, 0). A dot product of 1
    // between two unit vectors means that they point the same way.
    const Vec3 toEye = glm::normalize(Vec3(0, 4, 0) - w.at());
    EXPECT_NEAR(glm::dot(w.camObject.transform().forward(), toEye), 1.0f, 1e-4f);
}

TEST(ThirdPersonCamera, SwingsRoundBehindAFormThatTurnedAndFollowsAMove) {
    CameraWorld w;
    // Facing +X from (0, 0, 30), the place 20 m behind the form is x = -20, z = 30. The check
    // after 12 frames catches a camera that jumps there, and the one after 4 more seconds catches
    // one that never arrives.
    w.target.transform().setEulerAngles(Vec3(0, 90, 0));  // now facing +X
    w.target.transform().setPosition(Vec3(0, 0, 30));
    w.seconds(0.2);
    EXPECT_GT(w.at().x, -19.0f) << "it swings, it does not jump";
    w.seconds(4.0);
    EXPECT_NEAR(w.at().x, -20.0f, 0.5f);
    EXPECT_NEAR(w.at().z, 30.0f, 0.5f);
    EXPECT_NEAR(w.at().y, 10.0f, 0.2f);
}

TEST(ThirdPersonCamera, GoesOverToTheFormThatIsOutAndHoldsStillWhenTheClockStops) {
    CameraWorld w;
    GameObject& other = w.player("Human", Vec3(50, 0, 0), 0.0f);
    other.setActive(false);
    // Both objects carry the Player tag here, but the inactive one must not be taken as the
    // target.
    w.frames(2);
    EXPECT_EQ(w.cam->target.get(), &w.target);
    w.target.setActive(false);
    other.setActive(true);
    w.seconds(3);
    EXPECT_EQ(w.cam->target.get(), &other);
    EXPECT_NEAR(w.at().x, 50.0f, 0.5f);
    // With the clock stopped the form is moved 100 m and 60 frames are run. The comparison is
    // exact, because even a small drift would mean that the camera still moves without game time.
    w.world.setTimeScale(0.0f);
    other.transform().setPosition(Vec3(-50, 0, 0));
    const Vec3 before = w.at();
    w.seconds(1);
    EXPECT_EQ(w.at(), before);
}

TEST(ThirdPersonCamera, ABuildingBehindTheFormPullsItIn) {
    CameraWorld w;
    w.box("Building", Vec3(0, 10, -12), Vec3(40, 20, 2));  // its face 11 m behind the form
    w.seconds(3);
    EXPECT_GT(w.at().z, -11.0f);
    EXPECT_LT(w.at().z, 0.0f);
}

TEST(ThirdPersonCamera, RisesOverALowBuildingAndPullsInBeforeOneTooTallToClear) {
    struct Case {
        const char* name;
        Vec3 centre, size;
        bool rises;  // else it pulls in
    };
    // The sight line climbs from (0, 4, 0) to (0, 10, -20). At the low block's face, z = -11, it
    // is 7.3 m up and the block is 12 m high, so the view is cut off. The wall's near face is at x
    // = 2, beside the camera's place and not across that line. The tower's 200 m are far beyond
    // the 40 m rise allowed.
    for (const Case& c : {Case{"low block behind", Vec3(0, 6, -12), Vec3(40, 12, 2), true},
                          Case{"low wall beside the camera's place", Vec3(2.5f, 6, -20), Vec3(1, 12, 30), true},
                          Case{"tower right behind", Vec3(0, 100, -4), Vec3(40, 200, 2), false}}) {
        CameraWorld w;
        // Set after the fixture's first frame, so the camera begins at its ordinary place and has
        // the 3 s below to rise or pull in.
        w.cam->riseHeight = 40.0f;
        w.box("Building", c.centre, c.size);
        w.seconds(3);
        if (c.rises) {
            EXPECT_GT(w.at().y, 15.0f) << c.name;
            EXPECT_LT(w.at().z, -5.0f) << c.name << ": still behind";
        } else {
            // A camera that pulls in slides along the sight line, so its height follows from how
            // far back it is: 4 m at the form, 10 m at z = -20, and about 4.9 m at z = -3.
            EXPECT_NEAR(w.at().y, 4.0f + 6.0f * (w.at().z / -20.0f), 1.0f) << c.name << ": on the line to its place";
            EXPECT_GT(w.at().z, -3.0f) << c.name;
        }
    }
}

// A block too tall to rise over stands a few metres behind the form: the camera looks down over
// the form from above it rather than against the block's face low behind it.
TEST(ThirdPersonCamera, LooksDownFromAboveWhenATallBlockStandsBehind) {
    CameraWorld w;
    w.cam->riseHeight = 40.0f;
    // The block reaches from z = -8 to z = -52, so the camera's ordinary place at z = -20 lies
    // inside it and the camera has to end up in the 8 m between the face and the form.
    w.box("Block", Vec3(0, 100, -30), Vec3(40, 200, 44));  // its face 8 m behind the form
    w.seconds(3);
    EXPECT_GT(w.at().y, 35.0f);
    EXPECT_GT(w.at().z, -8.0f);
    EXPECT_LT(w.at().z, 0.0f);
    // Looking steeply down leaves forward with only a small horizontal part. Its sign is checked
    // because a view that tipped past the vertical would face backwards and turn the picture
    // round.
    const Vec3 forward = w.camObject.transform().forward();
    EXPECT_GT(forward.z, 0.0f);  // still facing the way the form faces
}

// In a street the camera keeps its room from the walls beside it: it gives up as much of its
// shoulder offset as a wall on that side asks, moves away from a wall close on the other side, and
// keeps to the middle of a street too narrow for the room on both sides.
TEST(ThirdPersonCamera, KeepsItsRoomFromTheWallsBeside) {
    struct Case {
        const char* name;
        float left, right;  // where the walls' faces stand across the street (0: no wall)
        float x;            // where the camera settles across it
    };
    // With 6 m of room wanted and a 3 m shoulder offset, a right wall at 7 allows x up to 7 - 6 =
    // 1. A left wall at -5 asks for x of at least 1, which 3 already meets, while one at -2 pushes
    // the camera to 4. The street from -3 to 7 is narrower than the 12 m both sides need, so the
    // camera takes its middle, 2.
    for (const Case& c : {Case{"open ground: the shoulder offset", 0, 0, 3},
                          Case{"a wall 7 m to the right", 0, 7, 1},
                          Case{"a wall 5 m to the left", -5, 0, 3},
                          Case{"a wall 2 m to the left", -2, 12, 4},
                          Case{"a street 10 m wide", -3, 7, 2}}) {
        CameraWorld w;
        w.cam->shoulder = 3.0f;
        w.cam->sideRoom = 6.0f;
        // The walls are 2 m thick, so each centre lies 1 m beyond the face named in the case.
        // Since 0 stands for no wall, a case cannot put a face at exactly 0.
        if (c.left != 0) w.box("LeftWall", Vec3(c.left - 1, 20, 0), Vec3(2, 40, 200));
        if (c.right != 0) w.box("RightWall", Vec3(c.right + 1, 20, 0), Vec3(2, 40, 200));
        w.seconds(3);
        EXPECT_NEAR(w.at().x, c.x, 0.05f) << c.name;
        EXPECT_NEAR(w.at().z, -20.0f, 0.05f) << c.name << ": still behind the form";
        EXPECT_NEAR(w.at().y, 10.0f, 0.05f) << c.name;
    }
}

// Taller forms: everything scales with the height. Smaller ones are seen lower and from
// further back for their size (the height scales, the distance by its square root), looking at
// the chest: a person fills a fair part of the view, seen from behind, with the street ahead.
TEST(ThirdPersonCamera, ItsDistancesScaleWithTheHeightOfTheFormThatIsOut) {
    struct Case {
        float formHeight;
        float back, up;
    };
    // Against the 9 m reference, 18 m is a scale of 2 and doubles both distances. Below the
    // reference the two part ways: at 4.5 m the height halves to 5, but the distance shrinks only
    // by the root of 0.5, to about 14.1. At 1.8 m the scale is 0.2, which gives 2 m up and about
    // 8.9 m back.
    for (const Case& c : {Case{18.0f, 40.0f, 20.0f}, Case{9.0f, 20.0f, 10.0f}, Case{4.5f, 20.0f * 0.7071f, 5.0f},
                          Case{1.8f, 20.0f * 0.4472f, 2.0f}}) {
        CameraWorld w;
        w.cam->referenceHeight = 9.0f;
        w.target.addComponent<CapsuleCollider>().setHeight(c.formHeight);
        w.seconds(4);
        EXPECT_NEAR(w.at().z, -c.back, 0.05f) << c.formHeight;
        EXPECT_NEAR(w.at().y, c.up, 0.05f) << c.formHeight;
    }
    // The human form: looked down on at less than 30 degrees, its chest in the middle of the view.
    CameraWorld w;
    w.cam->referenceHeight = 9.0f;
    w.cam->lookHeight = 1.0f;
    w.target.addComponent<CapsuleCollider>().setHeight(1.8f);
    w.seconds(4);
    const Vec3 forward = w.camObject.transform().forward();
    // forward has unit length, so the arcsine of its negated y is the angle by which the camera
    // looks down.
    EXPECT_LT(glm::degrees(std::asin(-forward.y)), 30.0f);
    // The chest is taken as half of the 1.8 m, 0.9 m above the feet. A larger dot product means a
    // smaller angle, so exceeding the cosine of 10 degrees keeps the chest within 10 degrees of
    // the view's centre.
    const Vec3 toChest = glm::normalize(Vec3(0, 0.9f, 0) - w.at());
    EXPECT_GT(glm::dot(forward, toChest), std::cos(glm::radians(10.0f)));
}

TEST(ThirdPersonCamera, LooksAtTheGroundAheadOfTheForm) {
    CameraWorld w;
    w.cam->lookAhead = 8.0f;
    w.seconds(1);
    // The form faces +Z, so the point 8 m ahead of it at look height is (0, 4, 8). The direction
    // is measured from wherever the camera stands, so this checks its aim and not its place.
    const Vec3 toPoint = glm::normalize(Vec3(0, 4, 8) - w.at());
    EXPECT_NEAR(glm::dot(w.camObject.transform().forward(), toPoint), 1.0f, 1e-4f);
}

// ---------------------------------------------------------------- JoystickTurn

std::shared_ptr<const AnimatorController> twoStates() {
    // Parsed once on the first call and then shared by every case; it is const, so one case cannot
    // change it for the next. The single Run parameter drives both transitions, so setting it is
    // enough to choose the state.
    static auto c = AnimatorController::fromJson(Json::parse(R"({
        "parameters": [{"name": "Run", "type": "bool"}],
        "states": [{"name": "Idle", "loop": true}, {"name": "Run", "loop": true}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "true"}]},
                        {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "false"}]}]
    })"), "two states");
    return c;
}

// One row of the table. An empty states list means that the turn works in any state, not in none.
struct TurnCase {
    const char* name;
    std::vector<std::string> states;
    bool running;
    float axis;
    float turned;  // degrees after one second
};

class JoystickTurnTable : public ::testing::TestWithParam<TurnCase> {};

TEST_P(JoystickTurnTable, TurnsByTheAxisInItsStatesOnly) {
    const TurnCase& c = GetParam();
    Small w;
    GameObject& o = w.world.createObject("Giant");
    auto& anim = o.addComponent<Animator>();
    anim.useController(twoStates());
    auto& turn = o.addComponent<JoystickTurn>();
    turn.turnRate = 90.0f;
    turn.states = c.states;
    anim.setBool("Run", c.running);
    // Lets the animator pass from Idle to Run before the heading is read. The stick is still
    // centred, so nothing turns during these frames.
    w.frames(2);
    const float before = yawOf(o.transform());
    w.world.input().setAxis("Horizontal", c.axis);
    w.seconds(1.0);
    // The expected turn is rate times axis times one second, so -0.5 at 90 degrees per second
    // gives -45. A full stick turns 1.5 degrees a frame, so the tolerance of 1 notices a single
    // frame too many or too few there.
    EXPECT_NEAR(wrapAngle180(yawOf(o.transform()) - before), c.turned, 1.0f);
}

// The third and fourth rows differ only in their list: the same stick in the same Idle state turns
// nothing when only Run is listed, and 90 degrees when the list is empty. The names become part of
// the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickTurnTable, ::testing::Values(
    TurnCase{"RunningRight", {"Run"}, true, 1.0f, 90.0f},
    TurnCase{"RunningHalfLeft", {"Run"}, true, -0.5f, -45.0f},
    TurnCase{"StandingInAStateNotListed", {"Run"}, false, 1.0f, 0.0f},
    TurnCase{"NoListTurnsAlways", {}, false, 1.0f, 90.0f},
    TurnCase{"StickCentred", {"Run"}, true, 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- PlayerAnchor

TEST(PlayerAnchor, StandsWhereTheFormThatIsOutStands) {
    Small w;
    GameObject& giant = w.player("Giant", Vec3(5, 0, 5));
    GameObject& human = w.player("Human", Vec3(-5, 0, 9));
    human.setActive(false);
    GameObject& anchor = w.world.createObject("PlayerAnchor");
    anchor.addComponent<PlayerAnchor>();
    w.frames(2);
    EXPECT_EQ(anchor.transform().position(), Vec3(5, 0, 5));
    giant.setActive(false);
    human.setActive(true);
    // A single frame is all the anchor gets to reach the new form, and the position is compared
    // exactly, so easing towards it or arriving late would fail.
    w.frames(1);
    EXPECT_EQ(anchor.transform().position(), Vec3(-5, 0, 9));
}

// ---------------------------------------------------------------- WorldBounds

TEST(WorldBounds, TakesAwayWhatFellAndPutsAFallenFormBack) {
    Small w;
    GameObject& home = w.world.createObject("Start");
    home.transform().setPosition(Vec3(3, 1, 4));
    auto& bounds = w.world.createObject("Bounds").addComponent<WorldBounds>();
    bounds.floorHeight = -30.0f;
    bounds.respawn = &home;
    // Gravity is off so that each body stays at the height it is given. There is no ground in this
    // world: the barrel would otherwise fall too, and the form would sink away from the respawn
    // point before it is checked.
    auto body = [&](const std::string& name, float y) -> GameObject& {
        GameObject& o = w.world.createObject(name);
        o.transform().setPosition(Vec3(0, y, 0));
        auto& b = o.addComponent<RigidBody>();
        b.setUseGravity(false);
        o.addComponent<BoxCollider>();
        return o;
    };
    // The crate is expected to be destroyed during the run, which would leave a plain reference
    // dangling. The link can still be tested afterwards and reads as false once its object is
    // gone. The form below is moved rather than destroyed, so a reference is enough for it.
    ObjectLink fallen(body("Crate", -40.0f));
    ObjectLink standing(body("Barrel", 2.0f));
    GameObject& form = body("Human", -35.0f);
    form.setTag("Player");
    w.seconds(1.0);
    EXPECT_FALSE(fallen);
    EXPECT_TRUE(standing);
    EXPECT_EQ(form.transform().position(), Vec3(3, 1, 4));
}

// ---------------------------------------------------------------- AlertVolume, BodyAtRest

struct WaitingSoldier : Small {
    GameObject& soldier = world.createObject("Soldier");
    NavMeshAgent* agent = &soldier.addComponent<NavMeshAgent>();
    NavFollow* follow = &soldier.addComponent<NavFollow>();
    EnemyScript* enemy = &soldier.addComponent<EnemyScript>();
    GameObject& alert = soldier.createChild("Alert");
    AlertVolume* volume = &alert.addComponent<AlertVolume>();
    WaitingSoldier() {
        soldier.setTag("Enemy");
        // Path finding starts switched off, before any frame has run, so that finding it on later
        // can be put down to the alert volume.
        agent->setEnabled(false);
        follow->setEnabled(false);
        auto& box = alert.addComponent<BoxCollider>();
        box.setTrigger(true);
        // A cube of 20 m around the soldier reaches 10 m to each side, so a visitor at x = 30 is
        // outside and one at x = 5 is inside.
        box.setSize(Vec3(20));
        volume->enemy = &soldier;
        frames(2);
    }
    GameObject& visitor(const std::string& tag, const Vec3& at) {
        GameObject& v = world.createObject("Visitor");
        v.setTag(tag);
        v.transform().setPosition(at);
        // The visitor needs a collider of its own for the trigger to notice it; a bare object with
        // a tag would pass through unseen.
        auto& cc = v.addComponent<CharacterController>();
        cc.setCenter(Vec3(0, 1, 0));
        return v;
    }
};

TEST(AlertVolume, ThePlayerComingInSwitchesThePathFindingOn) {
    WaitingSoldier w;
    GameObject& p = w.visitor("Player", Vec3(30, 0, 0));
    // Run with the player still outside, so that a volume which wakes the soldier without any
    // visitor is caught before the player moves in.
    w.frames(3);
    EXPECT_FALSE(w.agent->enabled());
    p.transform().setPosition(Vec3(5, 0, 0));
    w.frames(3);
    EXPECT_TRUE(w.volume->alerted);
    EXPECT_TRUE(w.agent->enabled());
    EXPECT_TRUE(w.follow->enabled());
}

TEST(AlertVolume, OthersDoNotWakeItNorDoesThePlayerWakeTheDead) {
    WaitingSoldier w;
    w.visitor("Enemy", Vec3(2, 0, 0));
    w.frames(3);
    EXPECT_FALSE(w.agent->enabled());
    // Set before the player is created inside the volume. In the other order the player would wake
    // a living soldier and the checks below would fail.
    w.enemy->death = true;
    w.visitor("Player", Vec3(-2, 0, 0));
    w.frames(3);
    EXPECT_FALSE(w.volume->alerted);
    EXPECT_FALSE(w.agent->enabled());
    EXPECT_FALSE(w.follow->enabled());
}

TEST(BodyAtRest, SettleSwitchesThePathFindingOff) {
    WaitingSoldier w;
    // Wakes the soldier directly, without a visitor, so that settle has something to switch off.
    // The ASSERT below makes sure of it, as the final checks would otherwise pass without settle
    // doing anything.
    w.volume->wake();
    auto& rest = w.soldier.addComponent<BodyAtRest>();
    ASSERT_TRUE(w.agent->enabled());
    EXPECT_TRUE(callHandler(rest, "settle"));
    EXPECT_FALSE(w.agent->enabled());
    EXPECT_FALSE(w.follow->enabled());
}

// ---------------------------------------------------------------- FormSwitch

struct TwoForms : Small {
    GameObject& floor = ground();
    // The forms begin 40 m apart with different headings, so the exchange test can tell whether
    // the human took over the giant's place and yaw or kept its own.
    GameObject& giant = player("Giant", Vec3(0, 0, 0), 30.0f);
    GameObject& human = player("Human", Vec3(0, 0, -40), 0.0f);
    PlayerScript* giantScript = nullptr;
    HumanScript* humanScript = nullptr;
    GameObject& giantUi = world.createObject("GiantControls");
    GameObject& humanUi = world.createObject("HumanControls");
    FormSwitch* swap = nullptr;

    TwoForms() {
        auto& cc = giant.addComponent<CharacterController>();
        // A 9 m capsule centred 4.5 m up stands with its feet at the object's origin. The human's
        // 1.8 m box centred at 0.9 m does the same, so one position on the ground serves both
        // forms.
        cc.setHeight(9.0f);
        cc.setRadius(2.5f);
        cc.setCenter(Vec3(0, 4.5f, 0));
        giant.addComponent<RigidBody>();
        giantScript = &giant.addComponent<PlayerScript>();
        auto& capsule = human.addComponent<BoxCollider>();
        capsule.setSize(Vec3(0.6f, 1.8f, 0.6f));
        capsule.setCenter(Vec3(0, 0.9f, 0));
        auto& hurt = human.addComponent<BoxCollider>();  // the volume blows enter
        hurt.setTrigger(true);
        hurt.setSize(Vec3(0.9f, 2.0f, 0.9f));
        hurt.setCenter(Vec3(0, 1.0f, 0));
        human.addComponent<RigidBody>().setUseGravity(false);
        humanScript = &human.addComponent<HumanScript>();
        // Switched off only after its components are in place and before the first frame, so the
        // two forms are never out together while frames run.
        human.setActive(false);
        swap = &world.createObject("FormSwitch").addComponent<FormSwitch>();
        swap->giant = &giant;
        swap->human = &human;
        swap->giantControls = &giantUi;
        swap->humanControls = &humanUi;
        // Gives the switch time to start and hide the human's controls, which nothing above does,
        // and lets the giant find the ground. An exchange is refused while the giant is in the
        // air.
        frames(3);
    }
    // Checks both forms, so having the two out at once, or neither, does not count as the human
    // being out.
    bool humanOut() const { return human.activeInHierarchy() && !giant.activeInHierarchy(); }
};

TEST(FormSwitch, TheHumanComesOutWhereTheGiantStoodAndBackAgain) {
    TwoForms w;
    EXPECT_FALSE(w.humanUi.activeSelf());  // the form that is not out shows no controls
    w.giant.transform().setPosition(Vec3(10, 0, 6));
    // The giant has to be standing on the ground at its new place before the exchange, or it could
    // be refused as being in the air.
    w.frames(3);
    w.swap->exchange();
    // No frame is run between the exchange and these checks, so the swap of forms, controls and
    // tag lookup has to be complete when exchange returns.
    ASSERT_TRUE(w.humanOut());
    EXPECT_NEAR(glm::length(w.human.transform().position() - Vec3(10, 0, 6)), 0.0f, 0.1f);
    EXPECT_NEAR(yawOf(w.human.transform()), 30.0f, 0.5f);
    EXPECT_TRUE(w.humanUi.activeSelf());
    EXPECT_FALSE(w.giantUi.activeSelf());
    EXPECT_EQ(w.world.findWithTag("Player"), &w.human);
    w.frames(3);
    w.swap->exchange();
    EXPECT_TRUE(w.giant.activeInHierarchy());
    EXPECT_FALSE(w.human.activeInHierarchy());
    EXPECT_TRUE(w.giantUi.activeSelf());
}

// arrange brings the world into a state in which the exchange must be refused. It may exchange the
// forms itself first, so either of them can be out when it ends.
struct RefusalCase {
    const char* name;
    std::function<void(TwoForms&)> arrange;
};

class FormSwitchRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FormSwitchRefuses, AndNothingChanges) {
    TwoForms w;
    GetParam().arrange(w);
    // Read after arrange, as some cases leave the human out. The frame after the attempt also
    // catches a swap that is merely put off, and checking both forms catches one that is only half
    // done.
    const bool giantWasOut = w.giant.activeInHierarchy();
    w.swap->exchange();
    w.frames(1);
    EXPECT_EQ(w.giant.activeInHierarchy(), giantWasOut);
    EXPECT_EQ(w.human.activeInHierarchy(), !giantWasOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormSwitchRefuses, ::testing::Values(
    RefusalCase{"GiantInFlyMode", [](TwoForms& w) { w.giantScript->flying = true; }},
    RefusalCase{"GiantInTheAir", [](TwoForms& w) {
        // Lifted 20 m above the ground and given two frames, in which it can lose its footing but
        // falls nowhere near far enough to land.
        w.giant.transform().setPosition(Vec3(0, 20, 0));
        w.frames(2);
    }},
    RefusalCase{"GiantDead", [](TwoForms& w) { w.giantScript->takeDamage(1000, Vec3(0)); }},
    RefusalCase{"ClockStopped", [](TwoForms& w) { w.world.setTimeScale(0.0f); }},
    RefusalCase{"NoRoomForTheGiantBesideAWall", [](TwoForms& w) {
        w.swap->exchange();  // the human is out
        w.human.transform().setPosition(Vec3(50, 0, 50));
        // The wall's near face is at x = 51, 1 m from the human's centre. The human's box reaches
        // 0.3 m to the side and fits, but the giant's radius of 2.5 m would run into the wall.
        w.box("Wall", Vec3(51.5f, 10, 50), Vec3(1, 20, 30));
        w.frames(3);
    }},
    RefusalCase{"HumanDead", [](TwoForms& w) {
        w.swap->exchange();
        w.frames(2);
        // With the health already at zero, the blow arranged below finds nothing left to take and
        // kills the human.
        w.humanScript->currentHealth = 0;
        w.humanScript->amount = 0;
        // Placed 1 m above the feet, in the middle of the human's trigger box. It is tagged and
        // made a trigger before any frame runs, so it never acts as a solid body pushing the
        // human.
        GameObject& fist = w.box("Fist", w.human.transform().position() + Vec3(0, 1, 0), Vec3(0.5f));
        fist.setTag("EPunch");
        fist.getComponent<BoxCollider>()->setTrigger(true);
        w.frames(3);
        // A failed ASSERT leaves only this lambda. The test body would still go on to try the
        // exchange, but the failure is recorded and shows that the setup did not hold.
        ASSERT_TRUE(w.humanScript->isDead());
    }}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- QuitGame

TEST(QuitGame, AsksTheProgramToEnd) {
    Small w;
    auto& quit = w.world.createObject("Quit").addComponent<QuitGame>();
    w.frames(1);
    EXPECT_FALSE(w.world.exitRequested());
    // The handler is called by its name as a string, so renaming it shows up when the test runs
    // and not when it is compiled. The call only raises a request that the world reports, so the
    // test carries on and can check that exactly one exit was traced.
    EXPECT_TRUE(callHandler(quit, "quit"));
    EXPECT_TRUE(w.world.exitRequested());
    EXPECT_EQ(w.trace.of("exit").size(), 1u);
}

}  // namespace
}  // namespace st::game::test
