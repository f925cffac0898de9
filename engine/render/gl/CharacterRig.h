// Characters drawn from primitives: a rig names body proportions (a soldier, a civilian, the
// giant several times a soldier's size), a pose sets its joints, and the rig turns the two into
// part shapes (torso, head, arms, legs) placed in the character object's space, feet at the
// origin, facing +Z.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace st::gl {

enum class Gear { None, Rifle, RayGun };

// What a rig wears and carries, so that kinds read apart by shape as well as colour at phone
// size: the hero's cape, armour and broad shoulders; the soldiers' helmets and vests (the
// brawler's big gloves, the gunman's rifle, the ray gunman's glowing gun and tank); the brute's
// hunch and huge arms; the civilians' hair and clothes that vary from one to the next.
struct RigLook {
    std::string name;
    float height = 1.8f;        // standing height at scale 1, metres
    float bulk = 1.0f;          // widths relative to a soldier's build
    Color skin{0.86f, 0.67f, 0.52f, 1.0f};
    Color legs{0.22f, 0.24f, 0.28f, 1.0f};
    bool helmet = false;        // a helmet over the head, a shade of the body colour
    bool vest = false;          // a vest with a belt and pouches over the chest
    bool hero = false;          // cape, chest plate with an emblem, shoulder plates, gloves and boots
    bool gloves = false;        // big fists
    bool bare = false;          // bare-chested under a strap, steel on its shoulders and fists, eyes aglow
    bool varied = false;        // skin, hair, clothes and height vary with the figure's variant
    Gear gear = Gear::None;     // carried in both hands
    float shoulders = 1.0f;     // shoulder width relative to the build
    float arms = 1.0f;          // arm thickness relative to the build
    float head = 1.0f;          // head size
    float hunch = 0.0f;         // degrees the torso leans forward standing
};

// The rigs scene data can name: "soldier", "brawler", "gunman", "raygunman", "human",
// "civilian", "passenger", "giant", "brute".
// An unknown name gets the human rig; `known` says which.
const RigLook& rigByName(std::string_view name, bool* known = nullptr);

// Joint angles in degrees. Swings are positive forwards (arms and legs towards +Z), bends fold
// the elbow forwards and the knee backwards, rolls lift the arm sideways away from the body.
struct Pose {
    float lift = 0.0f;          // extra height of the hips, fraction of the rig's height
    float lean = 0.0f;          // whole body pitched forward about the feet
    float sway = 0.0f;          // whole body rolled to the right
    float yaw = 0.0f;           // whole body turned right
    float spineBend = 0.0f;     // torso pitched forward at the hips
    float spineTwist = 0.0f;    // torso turned right at the hips
    float headNod = 0.0f;       // head pitched forward
    float shoulderSwing[2] = {0, 0};  // [left, right]
    float shoulderRoll[2] = {0, 0};
    float elbowBend[2] = {0, 0};
    float hipSwing[2] = {0, 0};
    float hipRoll[2] = {0, 0};
    float kneeBend[2] = {0, 0};
    float ankleBend[2] = {0, 0};  // the foot pitched toes down
    float lieDown = 0.0f;       // 0 standing, 1 lying on the back
};

// How a figure goes over the ground, for its walk or run; the window client measures it from
// where the figure has got to frame by frame.
struct Stride {
    float speed = 0.0f;  // metres per second over the ground (negative: backing away)
    float turn = 0.0f;   // degrees (-90 to 90, right positive) from the facing, or from straight
                         // behind when backing, to the way it goes: the legs step that way
    float leg = 0.9f;    // hip to sole standing, metres: half the figure's height
    float cycle = 0.0f;  // stride cycles gone (two steps each), from the ground covered
};

// The ground one stride cycle covers (two steps), metres. Steps lengthen with speed in leg
// lengths, so at a run the giant's stride is a giant's; a figure whose cycle advances by the
// ground it covers over this length keeps its standing foot planted.
float strideLength(float leg, float speed);

// The pose for an animator state (matched by words in its name: idle, walk, run, turn, jump,
// fly, punch, kick, hit, death, fall, dance, throw, spell or cast) at a normalised time
// (whole part: loops done). Unknown states stand idle.
// With the figure's `stride`, walking and running states step with the ground it covers (a
// standing state that moves steps too, a running one held still stands); without it they step
// at a usual pace. `rig` tells a hero falling through the air (arms up, feet first) from anyone
// else's fall, which knocks them over onto the ground.
Pose poseFor(std::string_view stateName, float normalizedTime, const Stride* stride = nullptr, const RigLook* rig = nullptr);

// Whether a figure in this state, going as `stride` says, is walking or running on its feet
// (its footfalls raise dust), rather than flying, jumping, falling or fighting.
bool stepsOnTheGround(std::string_view stateName, const Stride& stride);

enum class BodyPart { Other, Head, Foot };

struct RigPart {
    MeshShape shape;
    Mat4 model;   // in the character object's space
    Color color;
    BodyPart what = BodyPart::Other;  // the head and the feet are named, for tests and effects
};

// The standing height of a figure at scale 1: its rig's, or a varied figure's own.
float figureHeight(const RigLook& rig, uint32_t variant);

// The parts of a posed character; `body` is the renderer's material colour (clothing);
// `variant` picks the look of a varied rig (the same number, the same figure).
void buildRig(const RigLook& rig, const Pose& pose, const Color& body, std::vector<RigPart>& out, uint32_t variant = 0);

}  // namespace st::gl
