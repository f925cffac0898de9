// What the bot does in a level each frame, from what it can see: where it stands and faces, and
// where the enemies still standing are. A mission point it has not walked into yet comes first
// (only a foe in reach is punched on the way); then, unless a foe is close, the bus's next stop:
// it leads the bus, which follows it, past the stop the arrow shows; then it runs along the
// giant's walkable streets to the nearest foe, turns to face it and punches once it is in reach;
// when it stops getting anywhere it turns away for a moment. It also says when a disc would pay (two or more foes in the lane
// ahead, or a gunman keeping its distance there) and when magic would (two or more foes inside
// the shock wave's reach).
//
// Two kinds of foe cannot be run at. One sheltered under something low (a car park's deck, too
// low for the giant, its gunmen too deep inside for the fists) is fought from a stand-off: a
// clear spot out in the open 16 m from it, beyond a gunman's 14 m, facing it, throwing discs
// under the deck. One standing high above (a sniper on a roof) is reached by flight: the bot
// runs to the foot of the building under it, on the side nearest the foe, faces the wall and
// says jump, with the roof's height; the AutoPlayer flies up past it and lets the giant drift
// onto the roof. Foes on another level than the giant's count for no punch, disc or magic.
#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace st {
class GameObject;
class World;
}

namespace st::autoplay {

struct FightMove {
    Vec2 stick{0.0f};    // deflection, up = forwards
    bool punch = false;  // a foe is in reach in front
    bool disc = false;   // a group stands in the lane ahead, within a disc's flight
    bool magic = false;  // enemies cluster round the giant
    std::string note;    // what it is about, for a trace or a test's message
    bool jump = false;   // at the foot of a building, facing it: time to fly onto its roof...
    float roofTop = 0.0f;  // ...whose top is this high (world y)
};

class Fighter {
public:
    explicit Fighter(World& world) : world_(world) {}

    // `me` is the form that is out.
    FightMove next(const GameObject& me, bool running);

    // Enemies still standing: their "Surrender" marker is up.
    static std::vector<GameObject*> standing(World& world);
    // The nearest mission point not yet walked into, or nullptr.
    static GameObject* pendingMissionPoint(World& world, const Vec3& from);
    // Where to lead the bus: a little past the stop its arrow shows, seen from the bus, so that
    // the bus, which keeps its distance behind, pulls into the stop. Empty when no bus waits for
    // a stop.
    static std::optional<Vec3> busLead(World& world);

    // Something solid hangs over the foe within a giant's height: it cannot be walked up to.
    static bool sheltered(World& world, const GameObject& foe);
    // Where to take off for the roof the foe stands on: a spot 3 m out from the foot of the
    // building under it, on the side nearest the foe, the way to face (into the wall) and the
    // roof's height. Nothing when the foe stands on no building.
    struct Takeoff {
        Vec3 spot{0.0f};
        Vec3 facing{0.0f};
        float top = 0.0f;
    };
    static std::optional<Takeoff> takeoffFor(World& world, const GameObject& foe);
    // A clear spot in the open `distance` m from the foe (nothing solid between at a disc's
    // height), the nearest such to `from`; nothing when every way is blocked.
    static std::optional<Vec3> standOff(World& world, const GameObject& foe, const Vec3& from, float distance);

private:
    Vec3 steerPoint(const Vec3& from, const Vec3& to) const;

    World& world_;
    GameObject* target_ = nullptr;
    double retargetAt_ = 0.0;
    Vec3 lastPlace_{0.0f};
    double lastPlaceTime_ = 0.0;
    double unstuckUntil_ = -1.0;
    float unstuckTurn_ = 1.0f;
    bool turning_ = false;  // turning on the spot towards the steer point
    // The stand-off chosen for a sheltered foe, and the spot the bot is going to stand at.
    const GameObject* standOffFor_ = nullptr;
    std::optional<Vec3> standOffSpot_;
    Vec3 spotGoal_{0.0f};
    bool atSpot_ = false;
};

}  // namespace st::autoplay
