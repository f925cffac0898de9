// Characters from primitives: each rig's size, and the poses their animator states give, judged
// by where the posed body reaches (top, front) rather than by joint numbers.
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/gl/CharacterRig.h"
#include "engine/render/gl/FrameScene.h"
#include "engine/render/gl/ParticleLooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace st::gl {
namespace {

// A camera standing at `at`, looking along +Z unless turned.
GameObject& eyeAt(World& world, Vec3 at, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    GameObject& eye = world.createObject("Eye");
    eye.transform().setPosition(at);
    eye.transform().setRotation(turn);
    eye.addComponent<Camera>();
    return eye;
}

struct Reach {
    float top = -1e9f, bottom = 1e9f, front = -1e9f, back = 1e9f, width = 0.0f;
    size_t parts = 0;
};

Reach reach(const std::string& rig, const std::string& state, float t, Color body = Color{0.4f, 0.4f, 0.4f, 1},
            uint32_t variant = 0) {
    std::vector<RigPart> parts;
    buildRig(rigByName(rig), poseFor(state, t), body, parts, variant);
    Reach r;
    r.parts = parts.size();
    for (const RigPart& p : parts) {
        const float hy = p.shape == MeshShape::Capsule || p.shape == MeshShape::Cylinder ? 1.0f : 0.5f;
        for (int i = 0; i < 8; ++i) {
            const Vec3 c(Vec3(p.model * Vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? hy : -hy, (i & 4) ? 0.5f : -0.5f, 1)));
            r.top = std::max(r.top, c.y);
            r.bottom = std::min(r.bottom, c.y);
            r.front = std::max(r.front, c.z);
            r.back = std::min(r.back, c.z);
            r.width = std::max(r.width, 2.0f * std::abs(c.x));
        }
    }
    return r;
}

TEST(CharacterRig, RigsStandOnTheGroundAtTheirHeights) {
    for (const char* name : {"soldier", "brawler", "gunman", "raygunman", "human", "civilian", "passenger", "giant", "brute"}) {
        bool known = false;
        const RigLook& rig = rigByName(name, &known);
        EXPECT_TRUE(known) << name;
        const Reach r = reach(name, "Idle", 0.0f);
        EXPECT_NEAR(r.top, rig.height, rig.height * (rig.hunch > 0 ? 0.12f : 0.08f)) << name;
        EXPECT_NEAR(r.bottom, 0.0f, rig.height * 0.03f) << name;
    }
    EXPECT_GT(rigByName("giant").height, 3.5f * rigByName("soldier").height);
    bool known = true;
    EXPECT_EQ(rigByName("robot", &known).name, "human");
    EXPECT_FALSE(known);
}

// Kinds read apart by their outlines, measured in heights of the figure.
TEST(CharacterRig, KindsHaveSilhouettesOfTheirOwn) {
    auto rel = [](const char* rig, const char* state = "Idle", uint32_t variant = 0) {
        Reach r = reach(rig, state, 0.25f, Color{0.4f, 0.4f, 0.4f, 1}, variant);
        const float H = rigByName(rig).height;
        return Reach{r.top / H, r.bottom / H, r.front / H, r.back / H, r.width / H, r.parts};
    };
    const Reach soldier = rel("soldier"), brawler = rel("brawler"), gunman = rel("gunman"), ray = rel("raygunman"),
                giant = rel("giant"), brute = rel("brute"), human = rel("human");
    EXPECT_GT(gunman.front, soldier.front + 0.2f);    // the rifle held out ahead
    EXPECT_GT(ray.front, soldier.front + 0.15f);      // the ray gun too
    EXPECT_LT(ray.back, gunman.back - 0.03f);         // and its tank on the back
    EXPECT_GT(brawler.width, soldier.width * 1.08f);  // the brawler's bulk and fists
    EXPECT_GT(giant.width, human.width * 1.5f);       // the hero's shoulders
    EXPECT_LT(giant.back, human.back - 0.08f);        // and the cape behind
    EXPECT_GT(brute.width, giant.width);              // the brute is the bulkiest
    EXPECT_LT(brute.top, 0.97f);                      // and hunched
    EXPECT_GT(giant.parts, human.parts + 4);
    // The cape flies out further at a run than standing.
    EXPECT_LT(rel("giant", "Run").back, giant.back - 0.1f);
    // Civilians differ from one another (colours and heights), the same variant always alike.
    std::vector<RigPart> a, b, c;
    buildRig(rigByName("civilian"), poseFor("Idle", 0), Color{0.5f, 0.5f, 0.5f, 1}, a, 1);
    buildRig(rigByName("civilian"), poseFor("Idle", 0), Color{0.5f, 0.5f, 0.5f, 1}, c, 1);
    int differentLooks = 0;
    for (uint32_t v = 2; v < 12; ++v) {
        b.clear();
        buildRig(rigByName("civilian"), poseFor("Idle", 0), Color{0.5f, 0.5f, 0.5f, 1}, b, v);
        differentLooks += b.size() != a.size() || !(b[0].color == a[0].color);
    }
    EXPECT_GE(differentLooks, 7);
    ASSERT_EQ(a.size(), c.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].color, c[i].color);
}

// Whatever the state and the moment, a figure stays above the ground and upright unless it lies
// flat: no limb under the street, no head below the hips.
TEST(CharacterRig, NoPoseGoesUnderTheGroundOrUpsideDown) {
    for (const char* rig : {"soldier", "gunman", "giant", "brute", "civilian"})
        for (const char* state : {"Idle", "Walk", "Run", "Punch", "Kick", "GotHit", "Death", "Jump", "Land", "Fly", "Fall", "Throw", "Dance"})
            for (float t = 0.0f; t <= 1.01f; t += 0.1f) {
                const float H = rigByName(rig).height;
                const Reach r = reach(rig, state, t);
                EXPECT_GT(r.bottom, -0.06f * H) << rig << " " << state << " at " << t;
                if (std::string(state) != "Death" && std::string(state) != "Fly")
                    EXPECT_GT(r.top, 0.75f * H) << rig << " " << state << " at " << t;
            }
}

TEST(CharacterRig, AStruckFigureIsMarkedForAMomentOnly) {
    const std::pair<const char*, float> marked[] = {{"GotHit", 0.0f}, {"Hit", 0.1f}, {"Death", 0.2f}, {"TakeDamage", 0.3f}};
    for (const auto& [state, t] : marked) EXPECT_GT(hitMarker(state, t), 0.1f) << state << " at " << t;
    EXPECT_GT(hitMarker("GotHit", 0.0f), hitMarker("GotHit", 0.2f));  // fading
    const std::pair<const char*, float> unmarked[] = {{"GotHit", 0.4f}, {"Death", 2.0f}, {"Punch", 0.1f}, {"Run", 0.0f}, {"Idle", 0.1f}};
    for (const auto& [state, t] : unmarked) EXPECT_EQ(hitMarker(state, t), 0.0f) << state << " at " << t;
}

TEST(CharacterRig, StatesPoseTheBody) {
    const float H = rigByName("soldier").height;
    const Reach stand = reach("soldier", "Idle", 0.0f);
    struct Case {
        const char* state;
        float time;
        const char* what;
        bool (*holds)(const Reach& posed, const Reach& stand, float H);
    };
    const Case cases[] = {
        {"Punch", 0.5f, "the fist reaches out", [](const Reach& p, const Reach& s, float h) { return p.front > s.front + 0.2f * h; }},
        {"Kick", 0.55f, "the foot reaches out", [](const Reach& p, const Reach& s, float h) { return p.front > s.front + 0.25f * h; }},
        {"Run", 0.0f, "a long stride", [](const Reach& p, const Reach& s, float h) { return p.front > s.front + 0.12f * h; }},
        {"walk", 0.0f, "a stride", [](const Reach& p, const Reach& s, float h) { return p.front > s.front + 0.05f * h; }},
        {"Death", 1.0f, "lying down", [](const Reach& p, const Reach&, float h) { return p.top < 0.3f * h; }},
        {"Death", 5.0f, "still lying", [](const Reach& p, const Reach&, float h) { return p.top < 0.3f * h; }},
        {"Death", 0.3f, "thrown off the feet", [](const Reach& p, const Reach& s, float h) { return p.top < s.top - 0.2f * h; }},
        {"Jump", 0.15f, "crouching", [](const Reach& p, const Reach& s, float h) { return p.top < s.top - 0.05f * h; }},
        {"Jump", 0.3f, "reaching up", [](const Reach& p, const Reach& s, float h) { return p.top > s.top + 0.1f * h; }},
        {"Land", 0.3f, "the knees taking the landing", [](const Reach& p, const Reach& s, float h) { return p.top < s.top - 0.05f * h; }},
        {"Land", 1.0f, "up again", [](const Reach& p, const Reach& s, float h) { return std::abs(p.top - s.top) < 0.02f * h; }},
        {"Fly", 0.3f, "stretched forwards", [](const Reach& p, const Reach&, float h) { return p.front > 0.6f * h; }},
        {"FlyDown", 0.3f, "stretched forwards", [](const Reach& p, const Reach&, float h) { return p.front > 0.6f * h; }},
        {"Dance", 0.1f, "arms above the head", [](const Reach& p, const Reach& s, float h) { return p.top > s.top + 0.05f * h; }},
        {"GotHit", 0.15f, "knocked back and down", [](const Reach& p, const Reach& s, float h) { return p.top < s.top - 0.02f * h; }},
        {"Throw", 0.5f, "the arm follows through", [](const Reach& p, const Reach& s, float h) { return p.front > s.front + 0.2f * h; }},
        {"Windup", 0.5f, "waiting to throw", [](const Reach& p, const Reach& s, float h) { return std::abs(p.front - s.front) < 0.05f * h; }},
        {"Windup", 0.975f, "letting the disc go", [](const Reach& p, const Reach& s, float h) { return p.front > s.front + 0.2f * h; }},
        {"MajicEffect1", 0.6f, "both arms out", [](const Reach& p, const Reach& s, float h) { return p.front > s.front + 0.25f * h; }},
        {"Strange", 0.5f, "an unknown state stands", [](const Reach& p, const Reach& s, float h) { return std::abs(p.front - s.front) < 0.05f * h; }},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.holds(reach("soldier", c.state, c.time), stand, H)) << c.state << " at " << c.time << ": " << c.what;
}

// The giant dropping out of flight falls feet first, head up, at every moment of its loop: it
// does not lie down in the air, nor turn over.
TEST(CharacterRig, TheGiantFallsUpright) {
    const float H = rigByName("giant").height;
    for (float t : {0.0f, 0.3f, 0.65f, 1.0f, 3.5f}) {
        std::vector<RigPart> parts;
        buildRig(rigByName("giant"), poseFor("Fall", t), Color{0.4f, 0.4f, 0.4f, 1}, parts);
        ASSERT_FALSE(parts.empty());
        float head = -1e9f, boot = -1e9f;
        for (const RigPart& p : parts) {
            const float y = Vec3(p.model * Vec4(0, 0, 0, 1)).y;
            if (p.what == BodyPart::Head) head = y;
            if (p.what == BodyPart::Foot) boot = std::max(boot, y);
        }
        EXPECT_GT(head, 0.75f * H) << t;
        EXPECT_LT(boot, 0.15f * H) << t;
        EXPECT_GT(reach("giant", "Fall", t).top, 0.9f * H) << t;  // the arms up, above the head
    }
}

// A figure carried along at a steady speed, its stride followed as the window client follows it
// and its pose from its moving state: a foot on the street stays where it was put while the body
// goes on, the feet come down in turn as often as the stride says, and a bigger or faster figure
// takes longer steps.
TEST(CharacterRig, FeetStayWhereTheyArePutAtEverySpeedAndEveryWay) {
    // `velocity` in metres per second over the street; every figure faces +Z. Sideways and
    // backwards the legs step the way the figure goes.
    struct Case {
        const char* rig;
        float scale;
        const char* state;
        Vec3 velocity;
        float speed, turn;  // the stride's
    };
    const Case cases[] = {{"soldier", 1.3f, "Run", {0, 0, 4}, 4, 0},        {"giant", 1.25f, "Run", {0, 0, 12}, 12, 0},
                          {"brute", 1.3f, "Run", {0, 0, 7}, 7, 0},          {"civilian", 1.0f, "Walk", {0, 0, 2.2f}, 2.2f, 0},
                          {"human", 1.0f, "WalkBack", {0, 0, -1.5f}, -1.5f, 0},
                          {"soldier", 1.3f, "Idle", {0, 0, 1.2f}, 1.2f, 0},  // a standing state carried over the ground steps too
                          {"gunman", 1.3f, "Run", {4, 0, 0}, 4, 90},        // to its right
                          {"giant", 1.25f, "Walk", {-3, 0, 3}, 4.243f, -45},  // ahead and to its left
                          {"soldier", 1.3f, "Walk", {1.2f, 0, -1.2f}, -1.697f, -45}};  // backing away to its right
    constexpr float dt = 1.0f / 60.0f, seconds = 3.0f;
    for (const Case& c : cases) {
        const RigLook& rig = rigByName(c.rig);
        const float H = figureHeight(rig, 7) * c.scale, leg = 0.5f * H;
        FrameScene scene;
        float slip = 0.0f;
        int footfalls = 0, told = 0, lastTold = -1;
        bool alternate = true;
        bool down[2] = {false, false};
        Vec2 downAt[2] = {Vec2(0), Vec2(0)};
        std::vector<RigPart> parts;
        for (int f = 0; f <= static_cast<int>(seconds / dt); ++f) {
            const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), c.velocity * (dt * static_cast<float>(f))), Vec3(c.scale));
            const std::optional<Stride> stride = trackStride(scene, &scene, model, leg, 7, f == 0 ? 0.0f : dt);
            if (f == 0) {
                EXPECT_FALSE(stride) << "a figure seen once has no speed yet";
                continue;
            }
            ASSERT_TRUE(stride) << c.rig;
            EXPECT_NEAR(stride->speed, c.speed, 1e-3f) << c.rig;
            EXPECT_NEAR(stride->turn, c.turn, 1e-2f) << c.rig;
            EXPECT_TRUE(stepsOnTheGround(c.state, *stride)) << c.rig << " " << c.state;
            if (const int foot = scene.strides[&scene].footDown; foot >= 0) {  // the track says which foot came down
                alternate = alternate && foot != lastTold;
                lastTold = foot;
                ++told;
            }
            parts.clear();
            buildRig(rig, poseFor(c.state, 0.0f, &*stride, &rig), Color{0.4f, 0.4f, 0.4f, 1}, parts, 7);
            int foot = 0;
            for (const RigPart& p : parts) {
                if (p.what != BodyPart::Foot) continue;
                const Mat4 m = model * p.model;
                float lowest = 1e9f;
                for (int k = 0; k < 8; ++k)
                    lowest = std::min(lowest, (m * Vec4((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f, 1)).y);
                const Vec2 at(m[3].x, m[3].z);
                const bool onStreet = lowest < 0.001f * H;
                if (onStreet && down[foot]) slip = std::max(slip, glm::distance(at, downAt[foot]));
                if (onStreet && !down[foot]) {
                    ++footfalls;
                    downAt[foot] = at;
                }
                down[foot] = onStreet;
                ++foot;
            }
            ASSERT_EQ(foot, 2);
        }
        EXPECT_LT(slip, 0.01f * leg) << c.rig << " " << c.state << ": a standing foot slides";
        const float steps = 2.0f * seconds * glm::length(c.velocity) / strideLength(leg, c.speed);
        EXPECT_NEAR(static_cast<float>(footfalls), steps, 2.0f) << c.rig << " " << c.state;
        EXPECT_NEAR(static_cast<float>(told), steps, 1.0f) << c.rig << " " << c.state << ": the track tells each foot as it comes down";
        EXPECT_TRUE(alternate) << c.rig << " " << c.state;
    }
    EXPECT_GT(strideLength(0.9f, 4.0f), 1.5f * strideLength(0.9f, 1.2f));
    EXPECT_GT(strideLength(4.5f, 12.0f), 3.0f * strideLength(1.17f, 4.0f));
    // The giant's steps come slower than a soldier's at their runs: a heavy stride.
    EXPECT_LT(12.0f / strideLength(4.5f, 12.0f), 0.8f * 4.0f / strideLength(1.17f, 4.0f));
}

// A running state that does not move stands; a figure put somewhere else starts its stride again;
// anyone but the hero who falls is knocked over onto the ground, where the hero falls feet first.
TEST(CharacterRig, StridesStandStillAndFallsKnockOver) {
    const float H = rigByName("soldier").height;
    const Stride still{0.0f, 0.5f * H, 0.3f};
    const Reach stand = reach("soldier", "Idle", 0.0f);
    std::vector<RigPart> parts;
    buildRig(rigByName("soldier"), poseFor("Run", 0.3f, &still), Color{0.4f, 0.4f, 0.4f, 1}, parts);
    float front = -1e9f;
    for (const RigPart& p : parts) front = std::max(front, p.model[3].z);
    EXPECT_LT(front, stand.front) << "feet together";

    // Only walking and running raise footfall dust: not flying, jumping or fighting on the move,
    // nor a standing figure that stands still.
    const Stride going{6.0f, 0.5f * H, 0.3f};
    for (const char* state : {"Run", "Walk", "Idle"}) EXPECT_TRUE(stepsOnTheGround(state, going)) << state;
    for (const char* state : {"Fly", "Jump", "Fall", "Punch", "Death", "Hitimpact"}) EXPECT_FALSE(stepsOnTheGround(state, going)) << state;
    EXPECT_FALSE(stepsOnTheGround("Idle", still));
    EXPECT_FALSE(stepsOnTheGround("Run", still));

    FrameScene scene;
    const Mat4 here(1.0f), there = glm::translate(Mat4(1.0f), Vec3(40, 0, 0));
    EXPECT_FALSE(trackStride(scene, &scene, here, 0.9f, 0, 0.0f));
    EXPECT_TRUE(trackStride(scene, &scene, here, 0.9f, 0, 0.02f));
    EXPECT_FALSE(trackStride(scene, &scene, there, 0.9f, 0, 0.02f)) << "40 m in a frame is no stride";

    for (const char* rig : {"civilian", "passenger", "soldier"}) {
        parts.clear();
        buildRig(rigByName(rig), poseFor("Fall", 1.0f, nullptr, &rigByName(rig)), Color{0.4f, 0.4f, 0.4f, 1}, parts);
        float top = -1e9f;
        for (const RigPart& p : parts) top = std::max(top, p.model[3].y);
        EXPECT_LT(top, 0.3f * rigByName(rig).height) << rig << " lies on the ground";
    }
    parts.clear();
    buildRig(rigByName("giant"), poseFor("Fall", 1.0f, nullptr, &rigByName("giant")), Color{0.4f, 0.4f, 0.4f, 1}, parts);
    float head = 0.0f;
    for (const RigPart& p : parts)
        if (p.what == BodyPart::Head) head = p.model[3].y;
    EXPECT_GT(head, 0.75f * rigByName("giant").height);
}

TEST(CharacterRig, ABlackenedBodyDarkensTheWholeFigure) {
    std::vector<RigPart> parts;
    buildRig(rigByName("soldier"), poseFor("Idle", 0), Color{0, 0, 0, 1}, parts);
    for (const RigPart& p : parts) EXPECT_LT(std::max({p.color.r, p.color.g, p.color.b}), 0.01f);
    parts.clear();
    buildRig(rigByName("soldier"), poseFor("Idle", 0), Color{0.3f, 0.4f, 0.2f, 1}, parts);
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const RigPart& p) { return p.color.r > 0.7f; }));  // skin
}

// A brute reads at dusk against a dark street whatever colour its body is given: most of its bulk
// is its hide and its steel, light enough to stand out, with eyes that are their own light. A
// blackened brute goes dark all over.
TEST(CharacterRig, ABruteIsLightOnAStreetAtDusk) {
    struct Weighed {
        float brightness = 0.0f, glowing = 0.0f;
    };
    auto weigh = [](const Color& body) {
        std::vector<RigPart> parts;
        buildRig(rigByName("brute"), poseFor("Idle", 0), body, parts);
        Weighed w;
        float total = 0.0f;
        for (const RigPart& p : parts) {
            const float hy = p.shape == MeshShape::Capsule || p.shape == MeshShape::Cylinder ? 2.0f : 1.0f;
            const float bulk = glm::length(Vec3(p.model[0])) * glm::length(Vec3(p.model[1])) * hy;  // its face, seen from ahead
            total += bulk;
            w.brightness += bulk * std::max({p.color.r, p.color.g, p.color.b});
            if (p.color.a > 1.5f && std::max({p.color.r, p.color.g, p.color.b}) > 0.5f) ++w.glowing;
        }
        w.brightness /= total;
        return w;
    };
    for (const Color body : {Color{0.3f, 0.28f, 0.26f, 1}, Color{0.16f, 0.15f, 0.15f, 1}, Color{0.56f, 0.34f, 0.2f, 1}}) {
        const Weighed w = weigh(body);
        EXPECT_GT(w.brightness, 0.5f) << body.r;
        EXPECT_EQ(w.glowing, 2.0f) << body.r;  // both eyes
    }
    const Weighed burnt = weigh(Color{0, 0, 0, 1});
    EXPECT_LT(burnt.brightness, 0.01f);
    EXPECT_EQ(burnt.glowing, 0.0f);
}

TEST(Particles, BurstsEndAndLoopsKeepAFlowingCount) {
    const ParticleLook& sparks = particleLook("HitSparks");
    ASSERT_FALSE(sparks.loop);
    std::vector<Billboard> out;
    emitParticles(sparks, 0.1f, 7, Vec3(0.0f), Quat(1, 0, 0, 0), Color{}, 1.0f, out);
    EXPECT_EQ(out.size(), static_cast<size_t>(sparks.count));
    out.clear();
    emitParticles(sparks, sparks.lifetime * 1.2f, 7, Vec3(0.0f), Quat(1, 0, 0, 0), Color{}, 1.0f, out);
    EXPECT_TRUE(out.empty());

    const ParticleLook& smoke = particleLook("smoke");
    ASSERT_TRUE(smoke.loop);
    std::vector<size_t> counts;
    for (float age : {10.0f, 20.0f, 30.0f}) {
        out.clear();
        emitParticles(smoke, age, 7, Vec3(0.0f), Quat(1, 0, 0, 0), Color{}, 1.0f, out);
        counts.push_back(out.size());
    }
    const auto expected = static_cast<size_t>(smoke.rate * smoke.lifetime);
    for (size_t n : counts) EXPECT_NEAR(static_cast<double>(n), static_cast<double>(expected), 2.0);
    // The same effect at the same age draws the same particles; another play differs.
    std::vector<Billboard> a, b, c;
    emitParticles(smoke, 3.0f, 7, Vec3(0.0f), Quat(1, 0, 0, 0), Color{}, 1.0f, a);
    emitParticles(smoke, 3.0f, 7, Vec3(0.0f), Quat(1, 0, 0, 0), Color{}, 1.0f, b);
    emitParticles(smoke, 3.0f, 8, Vec3(0.0f), Quat(1, 0, 0, 0), Color{}, 1.0f, c);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[0].position, b[0].position);
    EXPECT_NE(a[0].position, c[0].position);
}

// An explosion is a fireball and sparks that glow, smoke that climbs over it and dust thrown out
// low all round; the effect's colour is the fire's, the smoke and the dust keep their own.
TEST(Particles, AnExplosionIsFireSparksSmokeAndDust) {
    std::vector<Billboard> glow, soft;
    const Color orange{1.0f, 0.55f, 0.15f, 1};
    emitEffect("explosion", 0.5f, 3, Vec3(0.0f), Quat(1, 0, 0, 0), orange, 1.0f, glow, soft);
    ASSERT_FALSE(glow.empty());
    ASSERT_FALSE(soft.empty());
    auto count = [](const std::vector<Billboard>& v, auto&& pred) { return std::count_if(v.begin(), v.end(), pred); };
    EXPECT_GT(count(glow, [](const Billboard& b) { return b.size < 0.3f; }), 20);  // sparks
    EXPECT_GT(count(glow, [](const Billboard& b) { return b.size > 1.5f; }), 10);  // the fireball
    EXPECT_TRUE(std::all_of(glow.begin(), glow.end(), [](const Billboard& b) { return b.color.b <= b.color.r * 0.6f; })) << "tinted";
    EXPECT_GT(count(soft, [](const Billboard& b) { return b.position.y > 2.5f; }), 10);  // smoke rising
    EXPECT_GT(count(soft, [](const Billboard& b) {                                      // dust low and wide
                  return b.position.y < 2.0f && std::hypot(b.position.x, b.position.z) > 3.0f;
              }), 10);
    EXPECT_TRUE(std::any_of(soft.begin(), soft.end(), [](const Billboard& b) { return b.color.b > 0.6f * b.color.r; })) << "untinted";
    // A giant's landing throws its dust wider than a blow's puff.
    std::vector<Billboard> landing, puff, none;
    emitEffect("landing dust", 0.6f, 3, Vec3(0.0f), Quat(1, 0, 0, 0), Color{}, 1.0f, none, landing);
    emitEffect("dust", 0.6f, 3, Vec3(0.0f), Quat(1, 0, 0, 0), Color{}, 1.0f, none, puff);
    auto widest = [](const std::vector<Billboard>& v) {
        float r = 0.0f;
        for (const Billboard& b : v) r = std::max(r, std::hypot(b.position.x, b.position.z));
        return r;
    };
    EXPECT_GT(widest(landing), 2.0f * widest(puff));
    EXPECT_TRUE(none.empty());
}

// A light beside a burst is the burst's flash: bright as it goes off, gone within the first part
// of it and out once it has ended, though the light itself stays on; a light on its own shines on.
TEST(Particles, TheFlashOfABurstFadesWithIt) {
    HostOptions options;
    Host host(options);
    World& world = host.world();
    eyeAt(world, Vec3(0, 2, -10));
    GameObject& boom = world.createObject("Boom");
    boom.transform().setPosition(Vec3(0, 1, 0));
    boom.addComponent<Light>().range = 10.0f;
    ParticleEffect& burst = boom.addComponent<ParticleEffect>();
    burst.effect = "explosion";
    burst.duration = 1.0f;
    GameObject& lamp = world.createObject("Lamp");
    lamp.transform().setPosition(Vec3(4, 1, 0));
    lamp.addComponent<Light>().range = 10.0f;
    FrameScene scene;
    auto flashAt = [&](const Vec3& where) {
        collectScene(world, CollectOptions{}, scene);
        for (const PointFlash& f : scene.flashes)
            if (glm::distance(f.position, where) < 0.01f) return f.color.x;
        return 0.0f;
    };
    world.frame(1.0f / 60.0f);
    ASSERT_TRUE(burst.isPlaying());
    const float early = flashAt(Vec3(0, 1, 0));
    EXPECT_GT(early, 0.8f);
    world.frame(0.15f);
    const float later = flashAt(Vec3(0, 1, 0));
    EXPECT_GT(later, 0.0f);
    EXPECT_LT(later, 0.7f * early);
    for (int i = 0; i < 20; ++i) world.frame(0.1f);  // past the burst's end, the light still on
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(boom.getComponent<Light>()->shining());
    EXPECT_EQ(flashAt(Vec3(0, 1, 0)), 0.0f);
    EXPECT_NEAR(flashAt(Vec3(4, 1, 0)), 1.0f, 1e-4f);
}

// Boxes that no flash reaches come first in the gathering, in the order they came, and are drawn
// without the flashes; a box counts as reached when any part of it lies within a flash's range,
// its centre beyond it or not. Without a flash, every box is out of reach.
TEST(Particles, OnlyWhatAFlashReachesIsDrawnWithTheFlashes) {
    const struct {
        const char* name;
        Vec3 at;
        float scale;
        bool reached;
    } boxes[] = {
        {"Far", Vec3(20, 1, 0), 1.0f, false},
        {"Near", Vec3(2, 1, 0), 1.0f, true},
        {"BigEdgeIn", Vec3(6.2f, 1, 0), 2.0f, true},  // its centre 6.2 m off, its side within 5 m
        {"SmallEdgeOut", Vec3(6.2f, 1, 0), 0.5f, false},
        {"FarBehind", Vec3(-12, 1, 3), 1.0f, false},
    };
    for (const bool flashOn : {true, false}) {
        SCOPED_TRACE(flashOn);
        HostOptions options;
        Host host(options);
        World& world = host.world();
        eyeAt(world, Vec3(0, 6, -25));
        GameObject& flash = world.createObject("Flash");
        flash.transform().setPosition(Vec3(0, 1, 0));
        flash.addComponent<Light>().range = 5.0f;
        flash.setActive(flashOn);
        for (const auto& b : boxes) {
            GameObject& o = world.createObject(b.name);
            o.transform().setPosition(b.at);
            o.transform().setLocalScale(Vec3(b.scale));
            o.addComponent<MeshRenderer>().setColor(Color{b.at.x, b.at.z, b.scale, 1});
        }
        world.frame(1.0f / 60.0f);
        FrameScene scene;
        collectScene(world, CollectOptions{}, scene);
        const ShapeBatch& batch = scene.shapes[static_cast<size_t>(MeshShape::Box)];
        ASSERT_EQ(batch.opaque.size(), std::size(boxes));
        std::vector<const char*> before, after, expectBefore, expectAfter;
        for (const auto& b : boxes) (flashOn && b.reached ? expectAfter : expectBefore).push_back(b.name);
        for (size_t i = 0; i < batch.opaque.size(); ++i)
            for (const auto& b : boxes)
                if (batch.opaque[i].color.r == b.at.x && batch.opaque[i].color.g == b.at.z && batch.opaque[i].color.b == b.scale)
                    (i < batch.flashedFrom ? before : after).push_back(b.name);
        EXPECT_EQ(before, expectBefore);
        EXPECT_EQ(after, expectAfter);
    }
}

// Round shapes a few pixels across on screen take the coarse surface, each after the full ones of
// its run (out of every flash's reach, or in one), in the order they came; boxes never do, and
// without the view's height nothing does. Among the shadow casters, those a few texels across.
TEST(FrameScene, RoundShapesAFewPixelsAcrossTakeTheCoarseSurface) {
    const struct {
        const char* name;
        MeshShape shape;
        Vec3 at;
        float size;
    } shapes[] = {
        {"NearBall", MeshShape::Sphere, Vec3(0, 2, 0), 1.0f},        // 10 m off, ~30 px across
        {"FarBall", MeshShape::Sphere, Vec3(0, 2, 90), 0.3f},        // 100 m off, ~2 px
        {"FarLimb", MeshShape::Capsule, Vec3(1, 2, 90), 0.3f},
        {"FarBox", MeshShape::Box, Vec3(-1, 2, 90), 0.3f},
        {"FlashedFarBall", MeshShape::Sphere, Vec3(20, 2, 90), 0.3f},
        {"FlashedNearBall", MeshShape::Sphere, Vec3(3, 2, 0), 1.0f},
        {"ShadowPebble", MeshShape::Sphere, Vec3(-1, 1, -7), 0.1f},  // 3 m off, ~10 px, but tiny in the map
    };
    for (const int height : {720, 0}) {
        SCOPED_TRACE(height);
        HostOptions options;
        Host host(options);
        World& world = host.world();
        eyeAt(world, Vec3(0, 2, -10));
        GameObject& sun = world.createObject("Sun");
        sun.transform().setRotation(glm::angleAxis(glm::radians(50.0f), Vec3(1, 0, 0)));
        sun.addComponent<Light>().kind = LightKind::Directional;
        for (const Vec3 at : {Vec3(20, 2, 90), Vec3(3, 2, 0)}) {
            GameObject& flash = world.createObject("Flash");
            flash.transform().setPosition(at);
            flash.addComponent<Light>().range = 1.0f;
        }
        for (size_t i = 0; i < std::size(shapes); ++i) {
            GameObject& o = world.createObject(shapes[i].name);
            o.transform().setPosition(shapes[i].at);
            o.transform().setLocalScale(Vec3(shapes[i].size));
            auto& r = o.addComponent<MeshRenderer>();
            r.shape = shapes[i].shape;
            r.setColor(Color{static_cast<float>(i), 0, 0, 1});
        }
        world.frame(1.0f / 60.0f);
        FrameScene scene;
        CollectOptions co;
        co.screenHeight = height;
        collectScene(world, co, scene);
        ASSERT_TRUE(scene.shadows);
        // 4 texels of the map: more than the pebble's radius, less than the near ball's.
        ASSERT_GT(kCoarseBelowTexels * scene.shadowTexel, 0.05f);
        ASSERT_LT(kCoarseBelowTexels * scene.shadowTexel, 0.5f);
        auto names = [&](const std::vector<Instance>& list, size_t from, size_t to) {
            std::vector<std::string> out;
            for (size_t i = from; i < std::min(to, list.size()); ++i) out.push_back(shapes[static_cast<size_t>(list[i].color.r)].name);
            return out;
        };
        using Names = std::vector<std::string>;
        const ShapeBatch& balls = scene.shapes[static_cast<size_t>(MeshShape::Sphere)];
        ASSERT_EQ(balls.opaque.size(), 5u);
        ASSERT_EQ(balls.flashedFrom, 3u);
        const bool lod = height > 0;
        EXPECT_EQ(names(balls.opaque, 0, balls.coarseFrom[0]), (lod ? Names{"NearBall", "ShadowPebble"} : Names{"NearBall", "FarBall", "ShadowPebble"}));
        EXPECT_EQ(names(balls.opaque, balls.coarseFrom[0], balls.flashedFrom), lod ? Names{"FarBall"} : Names{});
        EXPECT_EQ(names(balls.opaque, balls.flashedFrom, balls.coarseFrom[1]), (lod ? Names{"FlashedNearBall"} : Names{"FlashedFarBall", "FlashedNearBall"}));
        EXPECT_EQ(names(balls.opaque, balls.coarseFrom[1], balls.opaque.size()), lod ? Names{"FlashedFarBall"} : Names{});
        const ShapeBatch& limbs = scene.shapes[static_cast<size_t>(MeshShape::Capsule)];
        EXPECT_EQ(names(limbs.opaque, limbs.coarseFrom[0], limbs.flashedFrom), lod ? Names{"FarLimb"} : Names{});
        const ShapeBatch& boxes = scene.shapes[static_cast<size_t>(MeshShape::Box)];
        EXPECT_GE(boxes.coarseFrom[0], boxes.flashedFrom);
        EXPECT_GE(boxes.coarseFrom[1], boxes.opaque.size());
        // The casters within the shadows' reach: the near balls whole, the pebble coarse.
        EXPECT_EQ(names(balls.shadow, 0, balls.shadowCoarseFrom), (Names{"NearBall", "FlashedNearBall"}));
        EXPECT_EQ(names(balls.shadow, balls.shadowCoarseFrom, balls.shadow.size()), Names{"ShadowPebble"});
    }
}

// The wide flat boxes the street and the blocks lie on come after everything else among the
// boxes, the higher first (a pavement before the ground under it); the rest keep their order. A
// wall, tall and long, and a small slab are not floors.
TEST(Particles, FloorsAreDrawnAfterWhatStandsOnThem) {
    const struct {
        const char* name;
        Vec3 at, size;
    } boxes[] = {
        {"Ground", Vec3(0, -0.5f, 0), Vec3(240, 1, 240)},
        {"Crate", Vec3(1, 0.5f, 2), Vec3(1)},
        {"Pavement", Vec3(0, 0.05f, 0), Vec3(35, 0.1f, 35)},
        {"Wall", Vec3(-6, 5, 4), Vec3(0.3f, 10, 30)},
        {"Slab", Vec3(3, 0.05f, -2), Vec3(4, 0.1f, 4)},
        {"Square", Vec3(60, 0.04f, 0), Vec3(30, 0.08f, 30)},
    };
    HostOptions options;
    Host host(options);
    World& world = host.world();
    eyeAt(world, Vec3(0, 30, -40), glm::angleAxis(glm::radians(35.0f), Vec3(1, 0, 0)));
    float id = 0.0f;
    for (const auto& b : boxes) {
        GameObject& o = world.createObject(b.name);
        o.transform().setPosition(b.at);
        o.transform().setLocalScale(b.size);
        o.addComponent<MeshRenderer>().setColor(Color{id++ / 10.0f, 0.5f, 0.5f, 1});
    }
    world.frame(1.0f / 60.0f);
    FrameScene scene;
    collectScene(world, CollectOptions{}, scene);
    const ShapeBatch& batch = scene.shapes[static_cast<size_t>(MeshShape::Box)];
    std::vector<std::string> order;
    for (const Instance& in : batch.opaque) order.push_back(boxes[static_cast<size_t>(std::lround(in.color.r * 10.0f))].name);
    EXPECT_EQ(order, (std::vector<std::string>{"Crate", "Wall", "Slab", "Pavement", "Square", "Ground"}));
}

// A burst stays where it went off when what set it off is flung away (a bursting car, a fist
// moving on); a continuous effect goes with its object; a burst played again goes off anew.
TEST(Particles, ABurstStaysWhereItWentOff) {
    HostOptions options;
    Host host(options);
    World& world = host.world();
    world.createObject("Eye").addComponent<Camera>();
    GameObject& car = world.createObject("Car");
    ParticleEffect& burst = car.addComponent<ParticleEffect>();
    burst.effect = "explo";
    burst.duration = 1.2f;
    GameObject& chimney = world.createObject("Chimney");
    ParticleEffect& smoke = chimney.addComponent<ParticleEffect>();
    smoke.effect = "smoke";
    smoke.loop = true;
    FrameScene scene;
    auto fire = [&] {  // the middle of what glows: the burst's fire and sparks
        Vec3 sum(0.0f);
        for (const Billboard& b : scene.glowParticles) sum += b.position;
        return scene.glowParticles.empty() ? Vec3(1e9f) : sum / static_cast<float>(scene.glowParticles.size());
    };
    world.frame(1.0f / 60.0f);
    collectScene(world, CollectOptions{}, scene);
    for (int i = 0; i < 12; ++i) {  // both carried 20 m off over 0.2 s
        car.transform().setPosition(Vec3(20.0f * static_cast<float>(i + 1) / 12.0f, 0, 0));
        chimney.transform().setPosition(Vec3(0, 0, 20.0f * static_cast<float>(i + 1) / 12.0f));
        world.frame(1.0f / 60.0f);
        collectScene(world, CollectOptions{}, scene);
    }
    ASSERT_TRUE(burst.isPlaying());
    EXPECT_LT(std::abs(fire().x), 4.0f) << "the fire stays where the car burst";
    int nearChimney = 0;
    for (const Billboard& b : scene.softParticles) nearChimney += b.position.z > 15.0f;
    EXPECT_GE(nearChimney, 2) << "the smoke goes with its chimney";
    burst.stop();
    burst.play();
    world.frame(1.0f / 60.0f);
    collectScene(world, CollectOptions{}, scene);
    EXPECT_GT(fire().x, 16.0f) << "played again, it goes off where the car is now";
}

// The giant's footfalls raise dust where its feet come down, which lingers after it has gone
// on; a soldier's light steps raise none.
TEST(Particles, HeavyFootfallsRaiseDust) {
    for (const char* rig : {"giant", "soldier"}) {
        HostOptions options;
        Host host(options);
        World& world = host.world();
        eyeAt(world, Vec3(-30, 10, 20), glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
        GameObject& figure = world.createObject("Figure");
        figure.addComponent<MeshRenderer>().rig = rig;
        FrameScene scene;
        for (int f = 0; f <= 120; ++f) {  // 2 s along +Z at 12 m/s
            figure.transform().setPosition(Vec3(0, 0, 0.2f * static_cast<float>(f)));
            world.frame(1.0f / 60.0f);
            collectScene(world, CollectOptions{}, scene);
        }
        int low = 0, behind = 0;
        for (const Billboard& b : scene.softParticles) {
            low += b.position.y < 3.0f && std::abs(b.position.x) < 4.0f;
            behind += b.position.z < 20.0f;  // the giant stands at 24 m
        }
        if (std::string(rig) == "giant") {
            EXPECT_GE(scene.stepDust.size(), 1u);
            EXPECT_GT(low, 20) << "dust low by the feet";
            EXPECT_GT(behind, 10) << "and left behind as the giant goes on";
        } else {
            EXPECT_TRUE(scene.stepDust.empty());
            EXPECT_EQ(low, 0);
        }
    }
}

// The shadow map holds only casters whose shadow can fall on what the camera sees: a box beside
// the view whose shadow the low sun throws into it stays, the same box on the far side (its
// shadow thrown away from the view) and one behind the camera under a high sun go, and a box
// in view stays. All four lie inside the sun's box around the view.
TEST(Shadows, OnlyCastersWhoseShadowReachesTheViewAreDrawn) {
    struct Case {
        const char* name;
        float sunTilt;  // degrees below the horizon; the sun shines towards +X (tilt 90: straight down)
        Vec3 at;
        bool drawn;
    };
    const Case cases[] = {
        {"left of the view, shadow thrown into it", 26.57f, Vec3(-40, 10, 20), true},
        {"right of the view, shadow thrown away", 26.57f, Vec3(40, 10, 20), false},
        {"behind the camera, sun overhead", 90.0f, Vec3(20, 1, -25), false},
        {"in view", 26.57f, Vec3(0, 1, 20), true},
    };
    for (const Case& c : cases) {
        HostOptions options;
        Host host(options);
        World& world = host.world();
        eyeAt(world, Vec3(0, 2, -10));
        GameObject& sun = world.createObject("Sun");
        sun.transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)) *
                                    glm::angleAxis(glm::radians(c.sunTilt), Vec3(1, 0, 0)));
        sun.addComponent<Light>().kind = LightKind::Directional;
        GameObject& box = world.createObject("Box");
        box.transform().setPosition(c.at);
        box.addComponent<MeshRenderer>();
        FrameScene scene;
        collectScene(world, CollectOptions{}, scene);
        ASSERT_TRUE(scene.shadows) << c.name;
        const ShapeBatch& boxes = scene.shapes[static_cast<size_t>(MeshShape::Box)];
        EXPECT_EQ(boxes.shadow.size(), c.drawn ? 1u : 0u) << c.name;
        // The sun's own box holds every case: only the reach of the shadow tells them apart.
        const Vec4 inSun = scene.shadowViewProjection * Vec4(c.at, 1.0f);
        EXPECT_LE(std::max({std::abs(inSun.x), std::abs(inSun.y)}), 1.0f) << c.name;
    }
}

// The shadow pass clears and draws only the part of the map the view looks shadows up in: every
// point the camera sees within the shadow distance falls inside that rectangle, clear of its
// edges by the filter's reach, whether the camera looks ahead, down on the street as the game's
// does, or across a low sun; and looking down it leaves most of the map out.
TEST(Shadows, TheMapIsDrawnOnlyWhereTheViewLooksShadowsUp) {
    struct Case {
        const char* name;
        float pitch;    // degrees the camera looks down
        float yaw;      // degrees the camera turns from +Z
        float sunTilt;  // degrees below the horizon; the sun shines towards +X
        float mostArea; // share of the map the rectangle may take
    };
    const Case cases[] = {
        {"ahead, sun high", 0.0f, 0.0f, 60.0f, 1.0f},
        {"down on the street", 55.0f, 0.0f, 50.0f, 0.6f},
        {"across a low sun", 20.0f, 90.0f, 15.0f, 1.0f},
    };
    for (const Case& c : cases) {
        HostOptions options;
        Host host(options);
        World& world = host.world();
        eyeAt(world, Vec3(3, 20, -7),
              glm::angleAxis(glm::radians(c.yaw), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(c.pitch), Vec3(1, 0, 0)));
        GameObject& sun = world.createObject("Sun");
        sun.transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)) *
                                    glm::angleAxis(glm::radians(c.sunTilt), Vec3(1, 0, 0)));
        sun.addComponent<Light>().kind = LightKind::Directional;
        FrameScene scene;
        CollectOptions co;
        collectScene(world, co, scene);
        ASSERT_TRUE(scene.shadows) << c.name;
        const auto& r = scene.shadowRect;
        const float size = static_cast<float>(co.shadowMapSize);
        EXPECT_LE(static_cast<float>(r[2]) * static_cast<float>(r[3]), c.mostArea * size * size) << c.name;
        // Points the camera sees, from its near plane to the shadow distance, across the screen.
        const Mat4 inv = glm::inverse(scene.view.viewProjection);
        const float near = scene.view.nearClip, far = scene.view.farClip, d = scene.shadowDistance;
        for (float x = -1.0f; x <= 1.0f; x += 0.25f)
            for (float y = -1.0f; y <= 1.0f; y += 0.25f)
                for (float depth : {near, 0.3f * d, d * 0.999f}) {
                    const Vec4 a = inv * Vec4(x, y, -1, 1), b = inv * Vec4(x, y, 1, 1);
                    const Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
                    const Vec3 p = pa + (pb - pa) * ((depth - near) / (far - near));
                    const Vec4 s = scene.shadowViewProjection * Vec4(p, 1.0f);
                    const float tx = (s.x / s.w * 0.5f + 0.5f) * size, ty = (s.y / s.w * 0.5f + 0.5f) * size;
                    const float reach = 3.0f;  // texels: the filter's taps and the normal offset
                    EXPECT_TRUE((tx - reach >= static_cast<float>(r[0]) || r[0] == 0) &&
                                (tx + reach <= static_cast<float>(r[0] + r[2]) || r[0] + r[2] == co.shadowMapSize) &&
                                (ty - reach >= static_cast<float>(r[1]) || r[1] == 0) &&
                                (ty + reach <= static_cast<float>(r[1] + r[3]) || r[1] + r[3] == co.shadowMapSize))
                        << c.name << ": texel " << tx << "," << ty << " outside " << r[0] << "," << r[1] << " " << r[2]
                        << "x" << r[3];
                }
    }
}

}  // namespace
}  // namespace st::gl
