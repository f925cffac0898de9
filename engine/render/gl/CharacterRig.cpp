#include "engine/render/gl/CharacterRig.h"

#include "engine/render/gl/Hash32.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace st::gl {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

RigLook rigLook(const char* name, float height, float bulk, Color skin, Color legs) {
    RigLook r;
    r.name = name;
    r.height = height;
    r.bulk = bulk;
    r.skin = skin;
    r.legs = legs;
    return r;
}

RigLook soldierLike(const char* name, Gear gear, bool gloves) {
    RigLook r = rigLook(name, 1.8f, 1.0f, {0.80f, 0.62f, 0.48f, 1}, {0.24f, 0.27f, 0.19f, 1});
    r.helmet = r.vest = true;
    r.gear = gear;
    r.gloves = gloves;
    if (gloves) r.shoulders = r.arms = 1.15f;  // the brawler is the stocky one
    return r;
}

const std::vector<RigLook>& rigs() {
    static const std::vector<RigLook> table = [] {
        std::vector<RigLook> t;
        t.push_back(rigLook("human", 1.8f, 1.0f, {0.86f, 0.67f, 0.52f, 1}, {0.20f, 0.25f, 0.45f, 1}));
        t.push_back(soldierLike("soldier", Gear::None, false));
        t.push_back(soldierLike("brawler", Gear::None, true));
        t.push_back(soldierLike("gunman", Gear::Rifle, false));
        t.push_back(soldierLike("raygunman", Gear::RayGun, false));
        RigLook civilian = rigLook("civilian", 1.75f, 0.95f, {0.88f, 0.70f, 0.56f, 1}, {0.30f, 0.30f, 0.36f, 1});
        civilian.varied = true;
        t.push_back(civilian);
        RigLook passenger = rigLook("passenger", 1.7f, 0.95f, {0.74f, 0.56f, 0.42f, 1}, {0.36f, 0.30f, 0.24f, 1});
        passenger.varied = true;
        t.push_back(passenger);
        RigLook giant = rigLook("giant", 7.2f, 1.5f, {0.86f, 0.66f, 0.50f, 1}, {0.16f, 0.14f, 0.30f, 1});
        giant.hero = true;
        giant.shoulders = 1.3f;
        giant.arms = 1.1f;
        giant.head = 0.9f;
        t.push_back(giant);
        // Light enough to read against a dark street at dusk: green hide, leather, bright steel.
        RigLook brute = rigLook("brute", 6.5f, 1.8f, {0.50f, 0.74f, 0.32f, 1}, {0.50f, 0.36f, 0.24f, 1});
        brute.gloves = true;
        brute.bare = true;
        brute.shoulders = 1.3f;
        brute.arms = 1.6f;
        brute.head = 0.7f;
        brute.hunch = 18.0f;
        t.push_back(brute);
        return t;
    }();
    return table;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& s, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return s.find(w) != std::string::npos; });
}

float frac(float t) { return t - std::floor(t); }
float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

Pose mix(const Pose& a, const Pose& b, float u) {
    auto l = [u](float x, float y) { return x + (y - x) * u; };
    Pose p;
    p.lift = l(a.lift, b.lift);
    p.lean = l(a.lean, b.lean);
    p.sway = l(a.sway, b.sway);
    p.yaw = l(a.yaw, b.yaw);
    p.spineBend = l(a.spineBend, b.spineBend);
    p.spineTwist = l(a.spineTwist, b.spineTwist);
    p.headNod = l(a.headNod, b.headNod);
    for (int i = 0; i < 2; ++i) {
        p.shoulderSwing[i] = l(a.shoulderSwing[i], b.shoulderSwing[i]);
        p.shoulderRoll[i] = l(a.shoulderRoll[i], b.shoulderRoll[i]);
        p.elbowBend[i] = l(a.elbowBend[i], b.elbowBend[i]);
        p.hipSwing[i] = l(a.hipSwing[i], b.hipSwing[i]);
        p.hipRoll[i] = l(a.hipRoll[i], b.hipRoll[i]);
        p.kneeBend[i] = l(a.kneeBend[i], b.kneeBend[i]);
        p.ankleBend[i] = l(a.ankleBend[i], b.ankleBend[i]);
    }
    p.lieDown = l(a.lieDown, b.lieDown);
    return p;
}

struct Key {
    float time;
    Pose pose;
};

// A one-shot movement: keyed poses eased into each other; times past the last key hold it.
Pose keyed(std::initializer_list<Key> keys, float t) {
    const Key* prev = keys.begin();
    if (t <= prev->time) return prev->pose;
    for (const Key* k = keys.begin() + 1; k != keys.end(); ++k) {
        if (t <= k->time) return mix(prev->pose, k->pose, smooth((t - prev->time) / (k->time - prev->time)));
        prev = k;
    }
    return prev->pose;
}

Pose standing() {
    Pose p;
    p.shoulderRoll[0] = p.shoulderRoll[1] = 8;
    p.elbowBend[0] = p.elbowBend[1] = 12;
    return p;
}

Pose guard() {
    Pose p;
    p.shoulderSwing[0] = p.shoulderSwing[1] = 45;
    p.shoulderRoll[0] = p.shoulderRoll[1] = 12;
    p.elbowBend[0] = p.elbowBend[1] = 115;
    p.hipSwing[0] = 14;
    p.hipSwing[1] = -10;
    p.kneeBend[0] = p.kneeBend[1] = 14;
    return p;
}

Pose idle(float t) {
    Pose p = standing();
    const float b = std::sin(kTau * t);
    p.lift = 0.004f * b;
    p.shoulderRoll[0] = p.shoulderRoll[1] = 8 + 2 * b;
    p.shoulderSwing[0] = 3 * b;
    p.shoulderSwing[1] = -3 * b;
    p.headNod = 2 * b;
    return p;
}

// The body's proportions the legs work with, in heights of the figure (see buildRig).
constexpr float kThigh = 0.235f, kShin = 0.235f, kAnkle = 0.03f, kHip = 0.5f;

// Steps in leg lengths at a speed in (g × leg)^½, the measure that makes a giant's run and a
// soldier's alike: short slow steps, longer ones as the figure hurries.
float stepInLegs(float froude) { return std::clamp(0.25f + 0.85f * froude, 0.3f, 1.55f); }

float froudeOf(float speed, float leg) { return std::abs(speed) / std::sqrt(9.81f * std::max(leg, 0.05f)); }

// Walking and running with the feet planted. Each foot spends part of the cycle on the ground
// (longer walking, shorter running, when the body flies between steps), moving back under the
// hip exactly as far as the body goes forward; then it swings through in the air to its next
// footfall. The hips ride as high as the standing legs reach, and the legs find their hip and
// knee angles from where the feet are (two bones, the knee forwards). The arms swing against
// the legs; a run bends them and leans the body into it. `froude` is the speed (see above),
// `cycle` the stride cycles gone; `backwards` leans the other way.
Pose stepping(float froude, float cycle, bool backwards) {
    const float L = kHip, a = kThigh, b = kShin;
    const float run = smooth((froude - 0.8f) / 0.25f);
    const float step = L * stepInLegs(froude);
    const float duty = 0.62f - 0.26f * run;                 // of the cycle each foot stands
    const float contact = duty * 2.0f * step;               // how far it goes back meanwhile
    const float lift = L * (0.07f + 0.28f * run);           // the swinging foot's height
    const float reach = (0.995f - 0.05f * run) * (a + b);   // hip to ankle while standing on it
    float x[2], y[2], swingAt[2];
    bool stands[2];
    for (int i = 0; i < 2; ++i) {
        const float ph = frac(cycle + 0.5f * static_cast<float>(i));
        stands[i] = ph < duty;
        if (stands[i]) {
            x[i] = contact * (0.5f - ph / duty);
            y[i] = 0.0f;
            swingAt[i] = -1.0f;
        } else {
            // Over the street the foot eases from where it left it to its next footfall a stride
            // on (still at both ends); the hip goes on meanwhile.
            const float w = (ph - duty) / (1.0f - duty), stride = 2.0f * step;
            x[i] = -0.5f * contact + stride * smooth(w) - (1.0f - duty) * stride * w;
            // A running foot kicks up behind before it comes through.
            y[i] = lift * std::sin(std::numbers::pi_v<float> * std::pow(w, 1.0f - 0.4f * run));
            swingAt[i] = w;
        }
    }
    // The hips: as high as the standing legs reach; between two footfalls of a run, a low arc.
    const float endHeight = std::sqrt(std::max(0.0f, reach * reach - 0.25f * contact * contact)) + kAnkle;
    float pelvis = 1e9f;
    for (int i = 0; i < 2; ++i)
        if (stands[i]) pelvis = std::min(pelvis, std::sqrt(std::max(0.0f, reach * reach - x[i] * x[i])) + kAnkle);
    if (pelvis > 1e8f) {
        const float q = 0.5f * frac(2.0f * cycle);
        const float f = std::clamp((q - duty) / std::max(0.5f - duty, 1e-3f), 0.0f, 1.0f);
        pelvis = endHeight + 4.0f * 0.035f * L * run * f * (1.0f - f);
    }
    pelvis = std::min(pelvis, kHip);

    Pose p = standing();
    p.lean = (backwards ? -1.0f : 1.0f) * (2.0f + 2.0f * std::min(froude, 1.0f) + 9.0f * run);
    p.lift = pelvis - kHip;
    float thighAngle[2];
    for (int i = 0; i < 2; ++i) {
        const float dx = x[i], down = pelvis - (y[i] + kAnkle);
        const float d = std::clamp(std::sqrt(dx * dx + down * down), 0.3f * (a + b), 0.9999f * (a + b));
        const float inner = std::acos(std::clamp((a * a + b * b - d * d) / (2.0f * a * b), -1.0f, 1.0f));
        const float offset = std::acos(std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f));
        const float thigh = glm::degrees(std::atan2(dx, down) + offset);
        const float knee = 180.0f - glm::degrees(inner);
        const float shin = thigh - knee;  // the shin's angle forwards from straight down
        thighAngle[i] = thigh;
        p.hipSwing[i] = thigh + p.lean;   // the legs hang from the leaning hips
        p.kneeBend[i] = knee;
        // The standing foot flat on the street; a swinging one trails its toes.
        p.ankleBend[i] = shin + (swingAt[i] >= 0.0f ? (10.0f + 25.0f * run) * std::sin(std::numbers::pi_v<float> * swingAt[i]) : 0.0f);
    }
    const float armK = 0.9f + 0.3f * run;
    for (int i = 0; i < 2; ++i) {
        p.shoulderSwing[i] = -armK * thighAngle[i] + 8.0f * run;
        p.shoulderRoll[i] = 8.0f + 6.0f * run;
        p.elbowBend[i] = 15.0f + 70.0f * run + 0.3f * std::max(0.0f, -p.shoulderSwing[i] * (1.0f - run));
    }
    p.spineTwist = -0.25f * (thighAngle[0] - thighAngle[1]) * 0.5f;
    p.headNod = -0.6f * p.lean;  // eyes ahead
    return p;
}

// A walking or running state: with the figure's own stride, its speed sets the gait (standing
// still, it stands); without it, `pace` (a usual speed) and the clip's time.
Pose gait(float t, float pace, const Stride* stride) {
    if (!stride) return stepping(pace, t, false);
    const float froude = froudeOf(stride->speed, stride->leg);
    Pose moving = stepping(froude, stride->cycle, stride->speed < 0.0f);
    // Going sideways, the hips and legs turn to the way it goes; the chest turns half way back
    // to the facing.
    moving.yaw += stride->turn;
    moving.spineTwist -= 0.5f * stride->turn;
    return mix(standing(), moving, smooth(froude / 0.15f));
}

Pose turn(float t, bool left) {
    Pose p = standing();
    const float s = std::sin(kTau * t);
    p.hipSwing[0] = 12 * s;
    p.hipSwing[1] = -12 * s;
    p.kneeBend[0] = 6 + 22 * std::max(0.0f, s);
    p.kneeBend[1] = 6 + 22 * std::max(0.0f, -s);
    p.spineTwist = left ? -10.0f : 10.0f;
    p.yaw = left ? -6.0f : 6.0f;
    return p;
}

Pose crouching() {
    Pose crouch = standing();
    crouch.hipSwing[0] = crouch.hipSwing[1] = 45;
    crouch.kneeBend[0] = crouch.kneeBend[1] = 80;
    crouch.spineBend = 20;
    crouch.lift = -0.09f;  // the feet stay on the street
    crouch.shoulderSwing[0] = crouch.shoulderSwing[1] = -35;
    return crouch;
}

// Coming down: the knees take it, deepest just after the feet meet the street, arms out for
// balance, then up again.
Pose landing(float t) {
    Pose impact = crouching();
    impact.shoulderSwing[0] = impact.shoulderSwing[1] = 20;
    impact.shoulderRoll[0] = impact.shoulderRoll[1] = 55;
    impact.elbowBend[0] = impact.elbowBend[1] = 30;
    impact.headNod = -10;
    return keyed({{0.0f, mix(standing(), impact, 0.6f)}, {0.2f, impact}, {0.45f, impact}, {1.0f, standing()}}, t);
}

Pose jump(float t) {
    const Pose crouch = crouching();
    Pose reach = standing();
    reach.shoulderSwing[0] = reach.shoulderSwing[1] = 150;
    reach.kneeBend[0] = reach.kneeBend[1] = 5;
    Pose tuck = standing();
    tuck.hipSwing[0] = tuck.hipSwing[1] = 55;
    tuck.kneeBend[0] = tuck.kneeBend[1] = 70;
    tuck.shoulderSwing[0] = tuck.shoulderSwing[1] = 70;
    tuck.elbowBend[0] = tuck.elbowBend[1] = 40;
    tuck.spineBend = 10;
    return keyed({{0.0f, standing()}, {0.15f, crouch}, {0.3f, reach}, {0.55f, tuck}, {0.8f, crouch}, {1.0f, standing()}}, t);
}

Pose fly(float t) {
    Pose p;
    const float s = std::sin(kTau * t);
    p.lean = 70;
    p.headNod = -45;
    p.shoulderSwing[1] = 165;  // the right fist leads
    p.shoulderRoll[1] = 6;
    p.shoulderSwing[0] = 25;
    p.shoulderRoll[0] = 20;
    p.elbowBend[0] = 20;
    p.hipSwing[0] = -6 + 4 * s;
    p.hipSwing[1] = -6 - 4 * s;
    p.kneeBend[0] = 10 + 8 * std::max(0.0f, s);
    p.kneeBend[1] = 10 + 8 * std::max(0.0f, -s);
    return p;
}

Pose punch(float t) {
    Pose wind = guard();
    wind.spineTwist = -22;
    wind.shoulderSwing[1] = 35;
    wind.elbowBend[1] = 125;
    Pose strike = guard();
    strike.spineTwist = 28;
    strike.lean = 8;
    strike.shoulderSwing[1] = 90;
    strike.shoulderRoll[1] = 4;
    strike.elbowBend[1] = 4;
    return keyed({{0.0f, guard()}, {0.25f, wind}, {0.45f, strike}, {0.7f, strike}, {1.0f, guard()}}, t);
}

Pose kick(float t) {
    Pose chamber = guard();
    chamber.hipSwing[1] = 75;
    chamber.kneeBend[1] = 95;
    chamber.hipSwing[0] = -5;
    chamber.lean = -8;
    chamber.shoulderRoll[0] = chamber.shoulderRoll[1] = 35;
    Pose extend = chamber;
    extend.hipSwing[1] = 88;
    extend.kneeBend[1] = 4;
    extend.lean = -16;
    return keyed({{0.0f, guard()}, {0.3f, chamber}, {0.5f, extend}, {0.7f, extend}, {1.0f, guard()}}, t);
}

Pose hit(float t) {
    Pose snap = standing();
    snap.spineBend = -25;
    snap.headNod = -20;
    snap.lean = -6;
    snap.shoulderRoll[0] = snap.shoulderRoll[1] = 45;
    snap.shoulderSwing[0] = snap.shoulderSwing[1] = -20;
    snap.kneeBend[0] = snap.kneeBend[1] = 22;
    snap.hipSwing[0] = snap.hipSwing[1] = 12;
    return keyed({{0.0f, standing()}, {0.15f, snap}, {0.5f, mix(snap, standing(), 0.5f)}, {1.0f, standing()}}, t);
}

// Knocked off the feet: doubled up by the blow, thrown over backwards past the flat with the
// limbs flung about and twisting, then lying still on the back on the ground.
Pose death(float t) {
    Pose struck = standing();
    struck.spineBend = 35;
    struck.headNod = 30;
    struck.kneeBend[0] = struck.kneeBend[1] = 40;
    struck.hipSwing[0] = struck.hipSwing[1] = 35;
    struck.shoulderSwing[0] = struck.shoulderSwing[1] = 30;
    struck.elbowBend[0] = struck.elbowBend[1] = 70;
    struck.lieDown = 0.15f;
    Pose thrown = standing();
    thrown.lieDown = 0.7f;
    thrown.sway = 25;
    thrown.yaw = 30;
    thrown.spineBend = -25;
    thrown.headNod = -30;
    thrown.shoulderSwing[0] = 150;
    thrown.shoulderSwing[1] = -40;
    thrown.shoulderRoll[0] = 30;
    thrown.shoulderRoll[1] = 80;
    thrown.hipSwing[0] = 60;
    thrown.hipSwing[1] = -15;
    thrown.kneeBend[0] = 70;
    thrown.kneeBend[1] = 20;
    Pose over = thrown;  // past the flat: the legs swing over
    over.lieDown = 1.25f;
    over.sway = -15;
    over.yaw = 50;
    over.shoulderSwing[0] = 60;
    over.shoulderSwing[1] = 120;
    over.hipSwing[0] = 20;
    over.hipSwing[1] = 70;
    over.kneeBend[0] = 30;
    over.kneeBend[1] = 60;
    // Slumped, not laid out: the arms fallen near the sides (arms flung wide read as a T from
    // the high camera), one a little out and bent, a knee fallen open, the legs apart.
    Pose lying = standing();
    lying.lieDown = 1;
    lying.shoulderRoll[0] = 40;
    lying.elbowBend[0] = 30;
    lying.shoulderRoll[1] = 16;
    lying.elbowBend[1] = 25;
    lying.hipSwing[0] = 25;
    lying.kneeBend[0] = 40;
    lying.hipRoll[0] = 22;
    lying.hipRoll[1] = 8;
    lying.headNod = 10;
    return keyed({{0.0f, standing()}, {0.1f, struck}, {0.3f, thrown}, {0.5f, over}, {0.7f, lying}}, t);
}

// Dropping through the air upright (after flight, off a jump): arms up and out for balance,
// legs apart and bent, a slow flail.
Pose falling(float t) {
    Pose p = standing();
    const float s = std::sin(kTau * t);
    p.shoulderRoll[0] = 125 + 10 * s;
    p.shoulderRoll[1] = 125 - 10 * s;
    p.elbowBend[0] = p.elbowBend[1] = 30;
    p.hipSwing[0] = 20 + 8 * s;
    p.hipSwing[1] = -5 - 8 * s;
    p.hipRoll[0] = p.hipRoll[1] = 8;
    p.kneeBend[0] = 35 + 10 * s;
    p.kneeBend[1] = 25 - 10 * s;
    p.spineBend = -6;
    p.headNod = 15;  // looking down at the ground coming
    return p;
}

Pose dance(float t) {
    Pose p;
    const float ph = kTau * t * 2.0f;
    const float s = std::sin(ph), half = std::sin(ph * 0.5f);
    p.shoulderRoll[0] = 120 + 30 * s;
    p.shoulderRoll[1] = 120 - 30 * s;
    p.elbowBend[0] = p.elbowBend[1] = 40;
    p.sway = 8 * half;
    p.spineTwist = 15 * half;
    p.hipSwing[0] = 15 * s;
    p.hipSwing[1] = -15 * s;
    p.kneeBend[0] = 10 + 20 * std::max(0.0f, s);
    p.kneeBend[1] = 10 + 20 * std::max(0.0f, -s);
    p.lift = 0.02f * std::abs(s);
    return p;
}

Pose throwing(float t) {
    Pose wind = standing();
    wind.spineTwist = -35;
    wind.shoulderSwing[1] = -55;
    wind.shoulderRoll[1] = 60;
    wind.elbowBend[1] = 90;
    wind.shoulderSwing[0] = 40;
    wind.hipSwing[0] = 15;
    wind.hipSwing[1] = -10;
    Pose release = wind;
    release.spineTwist = 30;
    release.lean = 10;
    release.shoulderSwing[1] = 100;
    release.shoulderRoll[1] = 10;
    release.elbowBend[1] = 10;
    release.shoulderSwing[0] = -10;
    return keyed({{0.0f, standing()}, {0.3f, wind}, {0.5f, release}, {0.7f, release}, {1.0f, standing()}}, t);
}

// A thrower's long loop: it waits, then in the last fifth draws the disc back and lets it go.
Pose windingUp(float t) {
    if (t < 0.8f) return idle(t * 4.0f);
    return throwing((t - 0.8f) / 0.2f * 0.6f);
}

Pose spell(float t) {
    Pose gather = standing();
    gather.shoulderSwing[0] = gather.shoulderSwing[1] = 40;
    gather.elbowBend[0] = gather.elbowBend[1] = 95;
    gather.spineBend = -5;
    gather.kneeBend[0] = gather.kneeBend[1] = 12;
    Pose cast = gather;
    cast.shoulderSwing[0] = cast.shoulderSwing[1] = 88;
    cast.shoulderRoll[0] = cast.shoulderRoll[1] = 10;
    cast.elbowBend[0] = cast.elbowBend[1] = 0;
    cast.lean = 8;
    cast.spineBend = 4;
    return keyed({{0.0f, standing()}, {0.3f, gather}, {0.55f, cast}, {0.8f, cast}, {1.0f, standing()}}, t);
}

Mat4 translate(float x, float y, float z) { return glm::translate(Mat4(1.0f), Vec3(x, y, z)); }
Mat4 scale(float x, float y, float z) { return glm::scale(Mat4(1.0f), Vec3(x, y, z)); }
Mat4 rotX(float deg) { return glm::rotate(Mat4(1.0f), glm::radians(deg), Vec3(1, 0, 0)); }
Mat4 rotY(float deg) { return glm::rotate(Mat4(1.0f), glm::radians(deg), Vec3(0, 1, 0)); }
Mat4 rotZ(float deg) { return glm::rotate(Mat4(1.0f), glm::radians(deg), Vec3(0, 0, 1)); }
// A limb hanging down (-y) swung forwards (+z).
Mat4 swing(float deg) { return rotX(-deg); }

Color shade(const Color& c, float f, float alpha) { return Color{c.r * f, c.g * f, c.b * f, alpha}; }

}  // namespace

const RigLook& rigByName(std::string_view name, bool* known) {
    const std::string n = lower(name);
    for (const RigLook& r : rigs())
        if (r.name == n) {
            if (known) *known = true;
            return r;
        }
    if (known) *known = false;
    return rigs()[0];
}

float strideLength(float leg, float speed) { return 2.0f * leg * stepInLegs(froudeOf(speed, leg)); }

namespace {

// What an animator state does with the body, by the words in its name (the first that matches).
enum class Moving { Death, Fall, Hit, Punch, Kick, Windup, Throw, Spell, Fly, Land, Jump, Dance, Run, Walk, Turn, Carried, Idle };

Moving movingOf(const std::string& s, const Stride* stride) {
    if (has(s, {"death", "die", "dead"})) return Moving::Death;
    if (has(s, {"fall"})) return Moving::Fall;
    if (has(s, {"hit", "damage", "hurt"})) return Moving::Hit;
    if (has(s, {"punch", "attack"})) return Moving::Punch;
    if (has(s, {"kick"})) return Moving::Kick;
    if (has(s, {"windup"})) return Moving::Windup;
    if (has(s, {"throw", "spinner", "disc"})) return Moving::Throw;
    if (has(s, {"spell", "cast", "magic", "majic"})) return Moving::Spell;
    if (has(s, {"fly"})) return Moving::Fly;
    if (has(s, {"land"})) return Moving::Land;
    if (has(s, {"jump"})) return Moving::Jump;
    if (has(s, {"dance"})) return Moving::Dance;
    if (has(s, {"run", "sprint"})) return Moving::Run;
    if (has(s, {"walk"})) return Moving::Walk;
    if (has(s, {"turn", "left", "right"})) return Moving::Turn;
    // Standing, but carried over the ground (pushed, or stepped by its path-finding): it walks.
    if (stride && froudeOf(stride->speed, stride->leg) > 0.2f) return Moving::Carried;
    return Moving::Idle;
}

}  // namespace

Pose poseFor(std::string_view stateName, float normalizedTime, const Stride* stride, const RigLook* rig) {
    const std::string s = lower(stateName);
    const float once = std::clamp(normalizedTime, 0.0f, 1.0f);
    const float loop = frac(normalizedTime);
    switch (movingOf(s, stride)) {
        case Moving::Death: return death(once);
        case Moving::Fall: return rig && !rig->hero ? death(once) : falling(loop);
        case Moving::Hit: return hit(once);
        case Moving::Punch: return punch(once);
        case Moving::Kick: return kick(once);
        case Moving::Windup: return windingUp(loop);
        case Moving::Throw: return throwing(once);
        case Moving::Spell: return spell(once);
        case Moving::Fly: return fly(loop);
        case Moving::Land: return landing(once);
        case Moving::Jump: return jump(once);
        case Moving::Dance: return dance(loop);
        case Moving::Run: return gait(loop, 1.4f, stride);
        case Moving::Walk: return gait(loop, 0.6f, stride);
        case Moving::Turn: return turn(loop, s.find("left") != std::string::npos);
        case Moving::Carried: return gait(loop, 0.0f, stride);
        case Moving::Idle: break;
    }
    return idle(loop);
}

bool stepsOnTheGround(std::string_view stateName, const Stride& stride) {
    const Moving m = movingOf(lower(stateName), &stride);
    return (m == Moving::Run || m == Moving::Walk || m == Moving::Carried) && froudeOf(stride.speed, stride.leg) > 0.05f;
}

namespace {

// Both hands on the gun, whatever the legs are doing; lying down lets go.
Pose holdingGear(Pose p) {
    const float w = 0.9f * std::clamp(1.0f - p.lieDown, 0.0f, 1.0f);
    auto to = [w](float& x, float target) { x += (target - x) * w; };
    to(p.shoulderSwing[1], 70);
    to(p.shoulderRoll[1], 4);
    to(p.elbowBend[1], 22);
    to(p.shoulderSwing[0], 62);
    to(p.shoulderRoll[0], -16);
    to(p.elbowBend[0], 60);
    return p;
}

const Color kGold{1.0f, 0.76f, 0.22f, 1};
const Color kCape{0.86f, 0.12f, 0.14f, 1};
const Color kGunMetal{0.13f, 0.13f, 0.15f, 1};
const Color kStrap{0.10f, 0.09f, 0.08f, 1};
const Color kSteel{0.66f, 0.68f, 0.72f, 1};

}  // namespace

float figureHeight(const RigLook& rig, uint32_t variant) {
    if (!rig.varied) return rig.height;
    const uint32_t h = hash32(variant * 2654435761u + 17u);
    return rig.height * (0.92f + 0.14f * static_cast<float>((h >> 16) % 8u) / 7.0f);
}

void buildRig(const RigLook& rig, const Pose& posed, const Color& body, std::vector<RigPart>& out, uint32_t variant) {
    Pose pose = rig.gear != Gear::None ? holdingGear(posed) : posed;
    const float upright = std::clamp(1.0f - pose.lieDown, 0.0f, 1.0f);
    pose.spineBend += rig.hunch * upright;
    pose.headNod -= rig.hunch * 0.7f * upright;  // the head looks up out of the hunch

    // A varied figure: its own skin, hair, clothes and height.
    const uint32_t h = hash32(variant * 2654435761u + 17u);
    auto pick = [&](int shift, int n) { return static_cast<int>((h >> shift) % static_cast<uint32_t>(n)); };
    Color skinTone = rig.skin, legsTone = rig.legs, clothes = body;
    float H = rig.height;
    int hairStyle = rig.hero ? 0 : -1;  // -1 none, 0 short, 1 long
    Color hair{0.16f, 0.11f, 0.07f, 1};
    if (rig.varied) {
        static const Color skins[] = {{0.95f, 0.78f, 0.64f, 1}, {0.86f, 0.66f, 0.50f, 1}, {0.66f, 0.47f, 0.33f, 1}, {0.45f, 0.31f, 0.22f, 1}};
        static const Color shirts[] = {{0.20f, 0.55f, 0.90f, 1}, {0.95f, 0.80f, 0.20f, 1}, {0.30f, 0.75f, 0.40f, 1}, {0.92f, 0.45f, 0.60f, 1},
                                       {0.95f, 0.95f, 0.92f, 1}, {0.55f, 0.35f, 0.75f, 1}, {0.20f, 0.75f, 0.75f, 1}, {0.90f, 0.50f, 0.20f, 1}};
        static const Color trousers[] = {{0.18f, 0.22f, 0.40f, 1}, {0.30f, 0.28f, 0.26f, 1}, {0.55f, 0.48f, 0.36f, 1}, {0.12f, 0.12f, 0.14f, 1}};
        static const Color hairs[] = {{0.10f, 0.07f, 0.05f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.85f, 0.70f, 0.40f, 1}, {0.60f, 0.25f, 0.10f, 1}, {0.75f, 0.75f, 0.75f, 1}};
        skinTone = skins[pick(0, 4)];
        const Color shirt = shirts[pick(3, 8)];
        clothes = Color{shirt.r, shirt.g, shirt.b, body.a};
        legsTone = trousers[pick(7, 4)];
        hair = hairs[pick(10, 5)];
        hairStyle = pick(13, 3) - 1;
        H = figureHeight(rig, variant);
    }

    const float b = rig.bulk;
    const float hipH = 0.5f * H, torso = 0.3f * H, neck = 0.03f * H, headR = 0.07f * H * rig.head;
    const float shoulderW = 0.24f * H * b * rig.shoulders, hipW = 0.15f * H * b, depth = 0.12f * H * b;
    const float upperArm = 0.17f * H, foreArm = 0.16f * H, armT = 0.055f * H * b * rig.arms;
    const float handR = 0.035f * H * b * (rig.gloves ? 1.5f : 1.0f) * std::sqrt(rig.arms);
    const float thigh = 0.235f * H, shin = 0.235f * H, thighT = 0.08f * H * b, shinT = 0.065f * H * b;
    const float footH = 0.03f * H, footL = 0.13f * H, footW = 0.06f * H * b;

    // A blackened body darkens the whole figure.
    const float bright = std::clamp(std::max({body.r, body.g, body.b}) / 0.15f, 0.0f, 1.0f);
    auto tone = [&](const Color& c) { return shade(c, bright, body.a); };
    if (rig.varied) clothes = tone(clothes);
    const Color skin = tone(skinTone);
    const Color legs = tone(legsTone);
    const Color boots = rig.hero ? tone(kCape) : tone(Color{0.12f, 0.1f, 0.09f, 1});
    const Color sleeves = rig.vest ? shade(legs, 1.15f, body.a) : rig.bare ? skin : clothes;
    const Color hands = rig.hero ? tone(kGold) : rig.bare ? tone(kSteel) : rig.gloves ? shade(clothes, 0.45f, body.a) : skin;
    const size_t first = out.size();
    auto add = [&](MeshShape s, const Mat4& m, const Color& c, BodyPart what = BodyPart::Other) {
        out.push_back(RigPart{s, m, c, what});
    };

    // Lying on the back: raised by the half-depth of the body or of the shoulders, whichever is more.
    const float backRise = std::max(0.5f * depth, 1.2f * armT);
    const Mat4 fall = translate(0, backRise * pose.lieDown, 0) * rotX(-90.0f * pose.lieDown);
    const Mat4 root = fall * translate(0, pose.lift * H + hipH, 0) * rotY(pose.yaw) * rotX(pose.lean) * rotZ(-pose.sway);
    const Mat4 spine = root * rotY(pose.spineTwist) * rotX(pose.spineBend);

    // Torso: the chest in the body colour (a vest over a darker shirt for soldiers), the hips in
    // the trousers'; the hero's chest tapers to the waist.
    if (rig.vest) {
        add(MeshShape::Box, spine * translate(0, torso * 0.72f, 0) * scale(shoulderW, torso * 0.56f, depth), sleeves);
        add(MeshShape::Box, spine * translate(0, torso * 0.6f, 0) * scale(shoulderW * 0.9f, torso * 0.62f, depth * 1.25f), clothes);
        for (float side : {-1.0f, 1.0f})
            add(MeshShape::Box, spine * translate(side * shoulderW * 0.22f, torso * 0.42f, depth * 0.66f) * scale(shoulderW * 0.26f, torso * 0.2f, depth * 0.22f),
                shade(clothes, 0.7f, body.a));
    } else if (rig.hero) {
        add(MeshShape::Box, spine * translate(0, torso * 0.74f, 0) * scale(shoulderW, torso * 0.52f, depth * 1.1f), clothes);
        add(MeshShape::Box, spine * translate(0, torso * 0.36f, 0) * scale(shoulderW * 0.72f, torso * 0.36f, depth * 0.95f), clothes);
        // Chest plate and its emblem.
        add(MeshShape::Box, spine * translate(0, torso * 0.72f, depth * 0.5f) * scale(shoulderW * 0.7f, torso * 0.42f, depth * 0.18f), tone(kGold));
        add(MeshShape::Box, spine * translate(0, torso * 0.74f, depth * 0.6f) * rotZ(45) * scale(torso * 0.16f, torso * 0.16f, depth * 0.1f), tone(kCape));
    } else if (rig.bare) {
        // The hide shows; a strap in the body colour crosses the chest from shoulder to hip.
        add(MeshShape::Box, spine * translate(0, torso * 0.7f, 0) * scale(shoulderW, torso * 0.6f, depth), skin);
        add(MeshShape::Box, spine * translate(0, torso * 0.66f, 0) * rotZ(38) * scale(torso * 0.16f, torso * 0.95f, depth * 1.06f), clothes);
    } else {
        add(MeshShape::Box, spine * translate(0, torso * 0.7f, 0) * scale(shoulderW, torso * 0.6f, depth), clothes);
    }
    add(MeshShape::Box, spine * translate(0, torso * 0.2f, 0) * scale(hipW + thighT, torso * 0.45f, depth * 0.9f), legs);
    if (rig.vest || rig.hero || rig.bare)  // belt
        add(MeshShape::Box, spine * translate(0, torso * 0.36f, 0) * scale((hipW + thighT) * 1.06f, torso * 0.1f, depth * 1.02f),
            rig.hero ? tone(kGold) : rig.bare ? clothes : tone(kStrap));
    if (rig.bare)  // its buckle
        add(MeshShape::Box, spine * translate(0, torso * 0.36f, depth * 0.52f) * scale(torso * 0.16f, torso * 0.12f, depth * 0.08f), tone(kSteel));

    const Mat4 headFrame = spine * translate(0, torso, 0) * rotX(pose.headNod) * translate(0, neck + headR, 0);
    add(MeshShape::Capsule, spine * translate(0, torso + neck * 0.5f, 0) * scale(headR * 0.8f, neck, headR * 0.8f), skin);
    add(MeshShape::Sphere, headFrame * scale(2 * headR, 2.1f * headR, 2 * headR), skin, BodyPart::Head);
    if (rig.helmet) {
        const Color shell = shade(clothes, 0.62f, body.a);
        add(MeshShape::Sphere, headFrame * translate(0, 0.42f * headR, -0.05f * headR) * scale(2.3f * headR, 1.5f * headR, 2.4f * headR), shell);
        add(MeshShape::Cylinder, headFrame * translate(0, 0.2f * headR, 0) * scale(2.5f * headR, 0.06f * headR, 2.6f * headR), shell);
        if (rig.gear == Gear::RayGun)  // a visor that glows with the gun
            add(MeshShape::Box, headFrame * translate(0, 0.15f * headR, 0.9f * headR) * scale(1.5f * headR, 0.35f * headR, 0.3f * headR),
                tone(Color{0.45f, 1.0f, 0.95f, 1}));
    } else if (rig.bare) {
        // Eyes that glow under a heavy brow (their own light, while the figure is not fading).
        add(MeshShape::Box, headFrame * translate(0, 0.28f * headR, 0.78f * headR) * scale(1.7f * headR, 0.3f * headR, 0.5f * headR),
            shade(skin, 0.7f, body.a));
        const Color eye = Color{1.0f * bright, 0.42f * bright, 0.1f * bright, body.a >= 1.0f ? 2.0f : body.a};
        for (float side : {-1.0f, 1.0f})
            add(MeshShape::Box, headFrame * translate(side * 0.38f * headR, 0.05f * headR, 0.9f * headR) * scale(0.34f * headR, 0.2f * headR, 0.2f * headR), eye);
    } else if (hairStyle >= 0) {
        add(MeshShape::Sphere, headFrame * translate(0, 0.3f * headR, -0.12f * headR) * scale(2.1f * headR, 1.7f * headR, 2.1f * headR), tone(hair));
        if (hairStyle == 1)
            add(MeshShape::Box, headFrame * translate(0, -0.5f * headR, -0.7f * headR) * scale(1.8f * headR, 1.6f * headR, 0.6f * headR), tone(hair));
    }

    if (rig.hero) {  // the cape flies out behind as the giant strides
        const float stride = std::min(1.0f, (std::abs(pose.hipSwing[0]) + std::abs(pose.hipSwing[1])) / 60.0f);
        const float flare = (10.0f + 30.0f * stride) * upright;
        const float flutter = 5.0f * std::clamp((pose.hipSwing[0] - pose.hipSwing[1]) / 60.0f, -1.0f, 1.0f) * upright;
        // Narrow at the neck, wider at the hem, ending above the knees: the suit shows round it.
        // Three panels, each turned out a little further than the one above, so it curves open.
        const float capeLen = torso * 0.85f + hipH * 0.3f, panel = capeLen / 3.0f;
        Mat4 at = spine * translate(0, torso * 0.95f, -depth * 0.62f) * rotX(flare * 0.6f);
        const float widths[3] = {0.42f, 0.5f, 0.6f};
        for (int k = 0; k < 3; ++k) {
            add(MeshShape::Box, at * translate(0, -panel * 0.5f, 0) * scale(shoulderW * widths[k], panel * 1.04f, 0.025f * H), tone(kCape));
            at = at * translate(0, -panel, 0) * rotX(4.0f + flare * 0.25f + flutter * static_cast<float>(k));
        }
    }
    if (rig.gear == Gear::RayGun)  // the gun's tank on the back
        add(MeshShape::Cylinder, spine * translate(0, torso * 0.6f, -depth * 0.95f) * scale(0.11f * H, 0.1f * H, 0.11f * H),
            tone(Color{0.75f, 0.78f, 0.82f, 1}));

    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const Mat4 shoulder = spine * translate(side * (shoulderW * 0.5f + armT * 0.35f), torso - armT * 0.6f, 0) *
                              rotZ(side * pose.shoulderRoll[i]) * swing(pose.shoulderSwing[i]);
        add(MeshShape::Capsule, shoulder * translate(0, -upperArm * 0.5f, 0) * scale(armT, upperArm * 0.5f, armT), sleeves);
        if (rig.hero || rig.vest || rig.name == "brute")  // shoulder plates and pads
            add(MeshShape::Sphere, shoulder * translate(0, -armT * 0.2f, 0) * scale(armT * 2.3f, armT * 1.7f, armT * 2.3f),
                rig.hero ? tone(kGold) : rig.vest ? clothes : tone(kSteel));
        const Mat4 elbow = shoulder * translate(0, -upperArm, 0) * swing(pose.elbowBend[i]);
        add(MeshShape::Capsule, elbow * translate(0, -foreArm * 0.5f, 0) * scale(armT * 0.85f, foreArm * 0.5f, armT * 0.85f),
            rig.hero ? tone(kGold) : skin);
        const Mat4 hand = elbow * translate(0, -foreArm - handR * 0.5f, 0);
        add(MeshShape::Sphere, hand * scale(2 * handR, 2 * handR, 2 * handR), hands);
        if (i == 1 && rig.gear == Gear::Rifle) {  // along the forearm, muzzle ahead of the hand
            add(MeshShape::Box, hand * translate(0, -0.1f * H, 0.02f * H) * scale(0.035f * H, 0.34f * H, 0.055f * H), tone(kGunMetal));
            add(MeshShape::Box, hand * translate(0, 0.06f * H, 0.03f * H) * scale(0.03f * H, 0.1f * H, 0.07f * H), tone(Color{0.40f, 0.26f, 0.14f, 1}));
        } else if (i == 1 && rig.gear == Gear::RayGun) {
            add(MeshShape::Box, hand * translate(0, -0.06f * H, 0.02f * H) * scale(0.06f * H, 0.2f * H, 0.07f * H), tone(Color{0.75f, 0.78f, 0.82f, 1}));
            add(MeshShape::Sphere, hand * translate(0, -0.17f * H, 0.02f * H) * scale(0.075f * H, 0.075f * H, 0.075f * H), tone(Color{0.45f, 1.0f, 0.95f, 1}));
        }

        const Mat4 hip = root * translate(side * hipW * 0.5f, 0, 0) * rotZ(side * pose.hipRoll[i]) * swing(pose.hipSwing[i]);
        add(MeshShape::Capsule, hip * translate(0, -thigh * 0.5f, 0) * scale(thighT, thigh * 0.5f, thighT), legs);
        const Mat4 knee = hip * translate(0, -thigh, 0) * rotX(pose.kneeBend[i]);
        add(MeshShape::Capsule, knee * translate(0, -shin * 0.5f, 0) * scale(shinT, shin * 0.5f, shinT), rig.hero ? boots : legs);
        const Mat4 ankle = knee * translate(0, -shin, 0) * rotX(pose.ankleBend[i]);
        add(MeshShape::Box, ankle * translate(0, -footH * 0.5f, footL * 0.3f) * scale(footW, footH, footL), boots, BodyPart::Foot);
    }
    // Going down, the body turns about its feet: whatever would sink under the street lifts the
    // whole figure instead.
    if (pose.lieDown > 0.0f) {
        float lowest = 0.0f;
        for (size_t i = first; i < out.size(); ++i) {
            const float hy = out[i].shape == MeshShape::Capsule || out[i].shape == MeshShape::Cylinder ? 1.0f : 0.5f;
            for (int k = 0; k < 8; ++k)
                lowest = std::min(lowest, (out[i].model * Vec4((k & 1) ? 0.5f : -0.5f, (k & 2) ? hy : -hy, (k & 4) ? 0.5f : -0.5f, 1)).y);
        }
        if (lowest < 0.0f)
            for (size_t i = first; i < out.size(); ++i) out[i].model = translate(0, -lowest, 0) * out[i].model;
    }
}

}  // namespace st::gl
