// The bus mission in a small scene: a bus carrying the mission's trigger volume is driven to
// three stop markers tagged "Target" in turn and rests at each; the log lines, the arrow, the
// timed sequence of one arrival, one pending routine of each stay kind while parked, an overlap
// by anything else, arrivals past the last stop, and the passenger-contact fade.
#include "MissionsFixture.h"

#include "engine/physics/Collision.h"
#include "game/missions/BusParking.h"

#include <algorithm>

namespace st::game::test {
namespace {

struct BusScene {
    MissionsWorld w;
    GameObject *bus, *arrow, *passenger, *fade, *door, *door1, *panel, *mainCamera, *destination;
    std::vector<GameObject*> stops;
    busparking* mission = nullptr;

    explicit BusScene(int stopCount = 3) {
        w.box("Road", Vec3(0, -1, 0), Vec3(200, 1, 200), false);
        for (int k = 0; k < stopCount; ++k)
            stops.push_back(&w.box("Stop" + std::to_string(k + 1), Vec3(40.0f * (k + 1), 1, 0), Vec3(1, 2, 1), false,
                                   "Target"));
        arrow = &w.object("Arrow");
        arrow->addComponent<Waypoint>();
        passenger = &w.object("Passenger", true, "Passenger");
        passenger->addComponent<PassengerWalk>();
        fade = &w.object("Fade", false);
        door = &w.object("Door");
        door1 = &w.object("DoorOpen", false);
        panel = &w.object("Panel", false);
        mainCamera = &w.object("MainCamera", false);
        destination = &w.object("Destination");
        // The bus: a kinematic body whose box is the mission's trigger volume. Made detached and
        // attached once its links are set, as a scene's objects are.
        auto made = GameObject::create("Bus");
        made->transform().setPosition(Vec3(0, 1, 0));
        auto& box = made->addComponent<BoxCollider>();
        box.setSize(Vec3(4, 3, 10));
        box.setTrigger(true);
        auto& body = made->addComponent<RigidBody>();
        body.setKinematic(true);
        body.setUseGravity(false);
        auto& m = made->addComponent<busparking>();
        m.otherobj = arrow;
        m.Passenger = passenger->getComponent<PassengerWalk>();
        for (GameObject* s : stops) m.points.push_back(s);
        m.target = destination;
        m.fade = fade;
        m.door = door;
        m.door1 = door1;
        m.panel = panel;
        m.mainCamera = mainCamera;
        bus = &w.world.attach(made);
        mission = &m;
        w.frames(2);
    }
    // Drives the bus onto a stop; returns the game time of the arrival frame.
    double driveTo(const GameObject& stop) {
        const size_t lines = w.logs().size();
        bus->transform().setPosition(stop.transform().position());
        for (int i = 0; i < 5 && w.logs().size() == lines; ++i) w.frames(1);
        return w.world.time();
    }
    // The most routines alive at once over `seconds`.
    size_t mostRoutines(double seconds) {
        size_t most = 0;
        const double end = w.world.time() + seconds;
        while (w.world.time() < end) {
            w.frames(1);
            most = std::max(most, w.world.routineCount());
        }
        return most;
    }
    ObjectLink aim() const { return arrow->getComponent<Waypoint>()->target; }
};

TEST(BusParking, ThreeStopsInOrderWithTheirLogLinesAndTheArrowMovingOn) {
    BusScene s;
    s.w.frames(1);
    EXPECT_EQ(s.aim().get(), s.stops[0]);
    for (int k = 0; k < 3; ++k) {
        s.driveTo(*s.stops[k]);
        s.w.frames(1);
        if (k < 2) {
            EXPECT_EQ(s.aim().get(), s.stops[k + 1]) << k;
        }
        s.w.seconds(6.0);
    }
    EXPECT_EQ(s.w.logs(), (std::vector<std::string>{"hi0", "value of areayStop1", "hi1", "value of areayStop2", "hi2",
                                                    "value of areayStop3"}));
    // Every stop reached: the arrow keeps facing the last one; a further arrival writes "hi3" only.
    EXPECT_EQ(s.aim().get(), s.stops[2]);
    s.bus->transform().setPosition(Vec3(0, 1, 40));
    s.w.frames(3);
    s.driveTo(*s.stops[0]);
    EXPECT_EQ(s.w.logs().back(), "hi3");
    EXPECT_EQ(s.w.logs().size(), 7u);
    EXPECT_EQ(s.mission->stopIndex(), 3);
}

TEST(BusParking, OneArrivalPlaysTheFadeDoorsPassengerPanelAndCameraInOrder) {
    BusScene s;
    const double t0 = s.driveTo(*s.stops[0]);
    struct Step {
        double at;
        bool fade, door, door1, panel, passenger, mainCamera;
    };
    const Step steps[] = {
        {0.95, false, true, false, false, true, false},
        {1.05, true, false, false, false, true, false},   // the fade up, the door hidden
        {2.05, true, false, true, true, true, false},     // the passenger sent off, the other door, the panel
        {4.05, true, false, true, true, false, false},    // the passenger gone
        {5.05, false, false, true, true, false, true},    // the fade down, the main camera on
    };
    for (const Step& st : steps) {
        s.w.until(t0 + st.at);
        SCOPED_TRACE(st.at);
        EXPECT_EQ(s.fade->activeSelf(), st.fade);
        EXPECT_EQ(s.door->activeSelf(), st.door);
        EXPECT_EQ(s.door1->activeSelf(), st.door1);
        EXPECT_EQ(s.panel->activeSelf(), st.panel);
        EXPECT_EQ(s.passenger->activeSelf(), st.passenger);
        EXPECT_EQ(s.mainCamera->activeSelf(), st.mainCamera);
    }
}

TEST(BusParking, ABusParkedForTenSecondsKeepsOneStayRoutineOfEachKind) {
    BusScene s;
    s.driveTo(*s.stops[0]);
    // Wait and Wait3 of the arrival, one Wait1 (the stop marker stays) and one Wait2.
    EXPECT_LE(s.mostRoutines(3.9), 4u);
    // Once the arrival's routines are done, only the two stay routines remain, however long it rests.
    s.w.seconds(0.2);
    EXPECT_EQ(s.mostRoutines(6.0), 2u);
    EXPECT_EQ(s.w.logs().size(), 2u);  // the arrival's two lines, nothing per step
    // The effects still repeat while the bus rests: the fade goes down again every 5 s.
    s.fade->setActive(true);
    s.w.seconds(5.1);
    EXPECT_FALSE(s.fade->activeSelf());
}

TEST(BusParking, AnOverlapByAnythingElseOnlyBringsTheFadeDownAndTheCameraOn) {
    BusScene s;
    s.fade->setActive(true);
    // The bus rests on the road away from every stop: no arrival, but the road overlaps.
    s.w.seconds(5.2);
    EXPECT_TRUE(s.w.logs().empty());
    EXPECT_EQ(s.mission->stopIndex(), 0);
    EXPECT_FALSE(s.fade->activeSelf());
    EXPECT_TRUE(s.mainCamera->activeSelf());
    EXPECT_FALSE(s.door1->activeSelf());  // Wait1 needs a "Target"
    EXPECT_TRUE(s.passenger->activeSelf());
}

TEST(BusParking, AnEmptyListOfStopsOnlyWritesTheFirstLine) {
    BusScene s(0);
    s.w.box("Marker", Vec3(0, 1, 40), Vec3(1, 2, 1), false, "Target");
    s.bus->transform().setPosition(Vec3(0, 1, 40));
    s.w.frames(3);
    EXPECT_EQ(s.w.logs(), (std::vector<std::string>{"hi0"}));
    EXPECT_EQ(s.aim().get(), nullptr);
}

TEST(BusParking, APassengerContactShowsTheFadeForThreeSecondsFromTheFirst) {
    MissionsWorld w;
    GameObject& fade = w.object("Fade", false);
    GameObject& shelter = w.box("Shelter", Vec3(0, 0, 0), Vec3(2, 2, 2), false);
    shelter.addComponent<AnimatorController1>().Fade = &fade;
    w.frames(1);
    auto touch = [&](const std::string& tag) {
        Collision c;
        GameObject& o = w.object("Toucher", true, tag);
        c.gameObject = &o;
        shelter.getComponent<AnimatorController1>()->onCollisionEnter(c);
    };
    touch("Untagged");
    EXPECT_FALSE(fade.activeSelf());
    const double t0 = w.world.time();
    touch("Passenger");
    EXPECT_TRUE(fade.activeSelf());
    w.seconds(1.0);
    touch("Passenger");
    w.until(t0 + 2.95);
    EXPECT_TRUE(fade.activeSelf());
    w.until(t0 + 3.05);
    EXPECT_FALSE(fade.activeSelf());  // 2 s after the second contact
    fade.setActive(true);
    w.until(t0 + 4.05);
    EXPECT_FALSE(fade.activeSelf());  // the second contact's routine ends too
}

}  // namespace
}  // namespace st::game::test
