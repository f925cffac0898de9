// What the bot does in a level each frame, from what it can see: where it stands and faces, and
// where the enemies still standing are. A mission point it has not walked into yet comes first
// (only a foe in reach is punched on the way); then, unless a foe is close, the bus's next stop:
// it leads the bus, which follows it, past the stop the arrow shows; then it runs along the
// giant's walkable streets to the nearest foe, turns to face it and punches once it is in reach;
// when it stops getting anywhere it turns away for a moment. It also says when a disc would pay (two or more foes in the lane
// ahead, or a gunman keeping its distance there) and when magic would (two or more foes inside
// the shock wave's reach).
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
};

}  // namespace st::autoplay
