// The city's dressed boxes: buildings and cars built from parts that follow the box's size, the
// same every time for the same box, darkened with a burnt material, and without the details of
// walls the viewer cannot see.
#include "engine/render/gl/CityLooks.h"

#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/FrameScene.h"
#include "engine/render/gl/StreetLights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace st::gl {
namespace {

Mat4 boxAt(const Vec3& centre, const Vec3& size, float yaw = 0.0f) {
    return glm::translate(Mat4(1.0f), centre) * glm::rotate(Mat4(1.0f), glm::radians(yaw), Vec3(0, 1, 0)) *
           glm::scale(Mat4(1.0f), size);
}

std::vector<CityPart> dress(const char* look, const Mat4& model, Color c = Color{0.7f, 0.6f, 0.5f, 1}, uint32_t seed = 7,
                            Vec3 viewer = Vec3(60, 45, 70)) {
    std::vector<CityPart> parts;
    EXPECT_TRUE(dressBox(look, model, c, seed, viewer, parts)) << look;
    return parts;
}

float topOf(const std::vector<CityPart>& parts) {
    float top = -1e9f;
    for (const CityPart& p : parts)
        for (int i = 0; i < 8; ++i) {
            const float hy = p.part.shape == MeshShape::Cylinder ? 1.0f : 0.5f;
            top = std::max(top, (p.part.model * Vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? hy : -hy, (i & 4) ? 0.5f : -0.5f, 1)).y);
        }
    return top;
}

TEST(CityLooks, BuildingsHaveStoreysRoofsAndTheirOwnSeededClutter) {
    const Mat4 low = boxAt(Vec3(0, 6, 0), Vec3(16, 12, 16)), tall = boxAt(Vec3(0, 20, 0), Vec3(16, 40, 16));
    const auto lowParts = dress("building", low), tallParts = dress("building", tall);
    EXPECT_GT(tallParts.size(), lowParts.size() + 10);  // more storeys, more window bands
    EXPECT_GT(topOf(tallParts), 40.5f);                   // a roof edge and clutter above the roof
    EXPECT_LT(topOf(tallParts), 48.0f);
    // The last part is the walls themselves (drawn behind what stands on them), casting the
    // shadow; panes and trims do not.
    EXPECT_EQ(tallParts.back().part.model, tall);
    EXPECT_TRUE(tallParts.back().castsShadow);
    EXPECT_GT(std::count_if(tallParts.begin(), tallParts.end(), [](const CityPart& p) { return !p.castsShadow; }), 20);
    // The same box and seed give the same building; other seeds give other roofs or doors.
    const auto again = dress("building", tall);
    ASSERT_EQ(again.size(), tallParts.size());
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].part.model, tallParts[i].part.model);
    int differ = 0;
    for (uint32_t seed = 8; seed < 18; ++seed) {
        const auto other = dress("building", tall, Color{0.7f, 0.6f, 0.5f, 1}, seed);
        differ += other.size() != tallParts.size() || !(other[other.size() - 2].part.model == tallParts[tallParts.size() - 2].part.model);
    }
    EXPECT_GE(differ, 7);
}

TEST(CityLooks, WallsSeenFromBehindKeepTheirDetailsToThemselves) {
    const Mat4 b = boxAt(Vec3(0, 10, 0), Vec3(16, 20, 16));
    const auto corner = dress("building", b, Color{0.7f, 0.6f, 0.5f, 1}, 7, Vec3(100, 30, 100));  // sees two walls
    const auto front = dress("building", b, Color{0.7f, 0.6f, 0.5f, 1}, 7, Vec3(0, 30, 100));     // sees one
    const auto above = dress("building", b, Color{0.7f, 0.6f, 0.5f, 1}, 7, Vec3(0, 50, 0));       // sees none
    const auto far = dress("building", b, Color{0.7f, 0.6f, 0.5f, 1}, 7, Vec3(0, 30, 400));       // too far for details
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0].part.model, b);
    EXPECT_GT(corner.size(), front.size());
    EXPECT_GT(front.size(), above.size());
    // Hidden walls change nothing on the seen ones: the roof is the same from everywhere.
    EXPECT_EQ(corner[corner.size() - 2].part.model, above[above.size() - 2].part.model);
    // Turned with the box: seen from the same side of the turned building, the same count.
    const auto turned = dress("building", boxAt(Vec3(0, 10, 0), Vec3(16, 20, 16), 90.0f), Color{0.7f, 0.6f, 0.5f, 1}, 7,
                              Vec3(100, 30, 0));
    EXPECT_EQ(turned.size(), front.size());
}

// Seen from above: the parts of `parts` whose top is higher than `above` within `radius` of (x, z).
int standingNear(const std::vector<CityPart>& parts, float x, float z, float radius, float above) {
    return static_cast<int>(std::count_if(parts.begin(), parts.end(), [&](const CityPart& p) {
        const Vec3 c(p.part.model[3]);
        return std::hypot(c.x - x, c.z - z) < radius && topOf({p}) > above;
    }));
}

TEST(CityLooks, PavementsCarryStreetFurnitureAndLeaveTheLampCornersFree) {
    const Mat4 slab = boxAt(Vec3(24, 0.05f, 24), Vec3(35, 0.1f, 35));
    const auto parts = dress("pavement", slab, Color{0.6f, 0.58f, 0.55f, 1});
    auto count = [&](MeshShape s) {
        return std::count_if(parts.begin(), parts.end(), [&](const CityPart& p) { return p.part.shape == s; });
    };
    EXPECT_GE(count(MeshShape::Cylinder), 8);  // trunks, bins, traffic-light poles
    EXPECT_GE(count(MeshShape::Sphere), 2);    // tree crowns
    // Traffic lights on the north-west and south-east corners; the other two are the street
    // lamps' (breakable posts of the scene), so nothing of the pavement's stands there.
    const float in = 17.5f - 1.0f;
    EXPECT_GE(standingNear(parts, 24 - in, 24 + in, 1.0f, 4.0f), 1);
    EXPECT_GE(standingNear(parts, 24 + in, 24 - in, 1.0f, 4.0f), 1);
    EXPECT_EQ(standingNear(parts, 24 + in, 24 + in, 2.0f, 1.0f), 0);
    EXPECT_EQ(standingNear(parts, 24 - in, 24 - in, 2.0f, 1.0f), 0);
    EXPECT_EQ(dress("pavement", slab, Color{0.6f, 0.58f, 0.55f, 1}).size(), parts.size());
    // An open block's pavement is the same with its middle laid in slabs: flat joints, both ways.
    const auto square = dress("plaza", slab, Color{0.6f, 0.58f, 0.55f, 1});
    ASSERT_GT(square.size(), parts.size() + 10);
    int joints[2] = {0, 0};
    for (size_t i = parts.size(); i < square.size(); ++i) {
        const CityPart& p = square[i];
        EXPECT_LT(topOf({p}), 0.14f);
        EXPECT_FALSE(p.castsShadow);
        ++joints[std::abs(p.part.model[0].x) > std::abs(p.part.model[2].z) ? 0 : 1];
    }
    EXPECT_GE(joints[0], 5);
    EXPECT_EQ(joints[0], joints[1]);
}

// A centre line between two crossings, either way round: dashed lane lines either side and a
// zebra crossing over the carriageway at each end, all flat on the asphalt.
TEST(CityLooks, LanesHaveDashesEitherSideAndACrossingAtEachEnd) {
    for (bool alongX : {false, true}) {
        const Vec3 size = alongX ? Vec3(20, 0.04f, 0.3f) : Vec3(0.3f, 0.04f, 20);
        const Mat4 line = boxAt(Vec3(24, 0.02f, 0), size);
        const auto parts = dress("lane", line, Color{0.92f, 0.85f, 0.45f, 1}, 7, Vec3(24, 10, -20));
        int dashes[2] = {0, 0}, stripes[2] = {0, 0};
        for (const CityPart& p : parts) {
            const Vec3 c(p.part.model[3]);
            EXPECT_LT(topOf({p}), 0.06f);
            EXPECT_FALSE(p.castsShadow);
            const float a = alongX ? c.x - 24 : c.z, across = alongX ? c.z : c.x - 24;
            if (std::abs(a) <= 10.0f && std::abs(std::abs(across) - 3.25f) < 0.01f) ++dashes[across > 0];
            if (std::abs(a) > 10.0f && std::abs(across) < 6.5f) ++stripes[a > 0];
        }
        EXPECT_EQ(parts.front().part.model, line) << "the centre line itself";
        EXPECT_GE(dashes[0], 3);
        EXPECT_EQ(dashes[0], dashes[1]);
        EXPECT_GE(stripes[0], 6);
        EXPECT_EQ(stripes[0], stripes[1]);
        std::vector<CityPart> far;
        ASSERT_TRUE(dressBox("lane", line, Color{1, 1, 1, 1}, 7, Vec3(24, 10, 400), far));
        EXPECT_EQ(far.size(), 1u) << "far away, the line alone";
    }
}

TEST(CityLooks, CarsHaveWheelsWindowsAReadablePaintAndDarkenWhenBurnt) {
    const Mat4 m = boxAt(Vec3(3, 0.75f, 4), Vec3(2, 1.5f, 4.4f), 90.0f);
    const auto parts = dress("car", m, Color{0.8f, 0.1f, 0.1f, 1});
    EXPECT_EQ(std::count_if(parts.begin(), parts.end(), [](const CityPart& p) { return p.part.shape == MeshShape::Cylinder; }), 4);
    for (const CityPart& p : parts) {  // nothing below the street or above the box's top
        for (int i = 0; i < 8; ++i) {
            const float hy = p.part.shape == MeshShape::Cylinder ? 1.0f : 0.5f;
            const float y = (p.part.model * Vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? hy : -hy, (i & 4) ? 0.5f : -0.5f, 1)).y;
            EXPECT_GT(y, -0.05f);
            EXPECT_LT(y, 1.55f);
        }
    }
    for (const CityPart& p : dress("car", m, Color{0, 0, 0, 1}))
        EXPECT_LT(std::max({p.part.color.r, p.part.color.g, p.part.color.b}), 0.01f);
    for (const CityPart& p : dress("building", boxAt(Vec3(0), Vec3(10, 20, 10)), Color{0, 0, 0, 1}))
        EXPECT_LT(std::max({p.part.color.r, p.part.color.g, p.part.color.b}), 0.01f);
    // Every paint reads as paint, near or far: dark ones are lifted to a dark grey of their own
    // hue (lighter than the tyres), light ones are left as they are.
    auto lightness = [](const Color& c) { return 0.3f * c.r + 0.55f * c.g + 0.15f * c.b; };
    struct Paint {
        Color material;
        bool asItIs;
    };
    for (const Paint& p : {Paint{{0.15f, 0.15f, 0.17f, 1}, false}, Paint{{0.02f, 0.02f, 0.02f, 1}, false}, Paint{{0.05f, 0.05f, 0.2f, 1}, false},
                           Paint{{0.75f, 0.12f, 0.1f, 1}, true}, Paint{{0.9f, 0.85f, 0.8f, 1}, true}}) {
        for (const Vec3& viewer : {Vec3(60, 45, 70), Vec3(0, 40, 600)}) {
            std::vector<CityPart> car;
            ASSERT_TRUE(dressBox("car", m, p.material, 7, viewer, car));
            const Color body = car.front().part.color;
            EXPECT_GE(lightness(body), kCarPaintLightness * 0.99f);
            if (p.asItIs) EXPECT_EQ(body.r, p.material.r);
            const bool bluest = p.material.b > p.material.r;
            EXPECT_EQ(body.b > body.r, bluest) << "the hue is kept";
            for (const CityPart& q : car)
                if (q.part.shape == MeshShape::Cylinder) EXPECT_LT(lightness(q.part.color) * 2.0f, lightness(body));
        }
    }
    std::vector<CityPart> none;
    EXPECT_FALSE(dressBox("castle", m, Color{1, 1, 1, 1}, 1, Vec3(0), none));
    EXPECT_TRUE(none.empty());
}

TEST(CityLooks, AtNightSomeWindowsAreLitAndNothingElseChanges) {
    const Mat4 tower = boxAt(Vec3(0, 20, 0), Vec3(24, 40, 18));
    std::vector<CityPart> day, dusk, night, again;
    ASSERT_TRUE(dressBox("building", tower, Color{0.7f, 0.6f, 0.5f, 1}, 7, Vec3(60, 45, 70), day));
    ASSERT_TRUE(dressBox("building", tower, Color{0.7f, 0.6f, 0.5f, 1}, 7, Vec3(60, 45, 70), dusk, 0.2f));
    ASSERT_TRUE(dressBox("building", tower, Color{0.7f, 0.6f, 0.5f, 1}, 7, Vec3(60, 45, 70), night, 1.0f));
    ASSERT_TRUE(dressBox("building", tower, Color{0.7f, 0.6f, 0.5f, 1}, 7, Vec3(60, 45, 70), again, 1.0f));
    auto glowing = [](const std::vector<CityPart>& parts) {
        return std::count_if(parts.begin(), parts.end(), [](const CityPart& p) { return p.part.color.a > 1.5f; });
    };
    EXPECT_EQ(glowing(day), 0);
    EXPECT_EQ(dusk.size(), day.size());  // not dark enough yet
    // The day's parts, in their order, are all still there; the lit panes come among them.
    std::vector<CityPart> unlit;
    for (const CityPart& p : night)
        if (p.part.color.a <= 1.5f) unlit.push_back(p);
    ASSERT_EQ(unlit.size(), day.size());
    for (size_t i = 0; i < day.size(); ++i) EXPECT_EQ(unlit[i].part.model, day[i].part.model) << i;
    // Two seen faces of 10 storeys and 7 or 5 bays: a good share of them lit, not all, and the
    // same ones every time; lit panes cast no shadow.
    const auto lit = glowing(night);
    EXPECT_GT(lit, 2 * 10 * 5 / 5);
    EXPECT_LT(lit, 2 * 10 * 7 * 7 / 10);
    ASSERT_EQ(again.size(), night.size());
    for (size_t i = 0; i < night.size(); ++i) EXPECT_EQ(again[i].part.model, night[i].part.model);
    for (const CityPart& p : night)
        if (p.part.color.a > 1.5f) EXPECT_FALSE(p.castsShadow);
    // A lit pane comes before the glass behind it, which then fails the depth test where the pane
    // covers it instead of being shaded twice.
    int covered = 0;
    for (size_t i = 0; i < night.size(); ++i) {
        if (night[i].part.color.a <= 1.5f) continue;
        const Vec3 c(night[i].part.model[3]);
        const Vec3 size(glm::length(Vec3(night[i].part.model[0])), glm::length(Vec3(night[i].part.model[1])),
                        glm::length(Vec3(night[i].part.model[2])));
        const int depth = size.x < size.z ? 0 : 2, across = 2 - depth;  // the tower is not turned
        for (size_t j = 0; j + 1 < night.size(); ++j) {  // the last part is the walls
            const Vec3 b(night[j].part.model[3]);
            const Vec3 bs(glm::length(Vec3(night[j].part.model[0])), glm::length(Vec3(night[j].part.model[1])),
                          glm::length(Vec3(night[j].part.model[2])));
            const bool behind = std::abs(b[across] - c[across]) < 0.5f * bs[across] && std::abs(b.y - c.y) < 0.5f * bs.y &&
                                std::abs(b[depth]) < std::abs(c[depth]) && std::abs(b[depth]) > std::abs(c[depth]) - 0.5f;
            if (!behind) continue;
            ++covered;
            EXPECT_GT(j, i) << "pane " << i << " is drawn after the glass behind it";
        }
    }
    EXPECT_GE(covered, lit);
}

}  // namespace
}  // namespace st::gl

namespace st::gl {
namespace {

// A lamp on the middle of each side of a block's pavement, by the kerb, its head out over the
// street; it glows at night and then only; a lamp head flung or lying in the road stays dark.
TEST(CityLooks, StreetLampsStandOnEverySideAndShineAtNightWhileTheyStand) {
    const Mat4 slab = boxAt(Vec3(24, 0.05f, 24), Vec3(35, 0.1f, 35));
    std::vector<CityPart> day, night;
    ASSERT_TRUE(dressBox("pavement", slab, Color{0.6f, 0.58f, 0.55f, 1}, 7, Vec3(60, 45, 70), day));
    ASSERT_TRUE(dressBox("pavement", slab, Color{0.6f, 0.58f, 0.55f, 1}, 7, Vec3(60, 45, 70), night, 1.0f));
    ASSERT_EQ(day.size(), night.size());
    int heads = 0, sides[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < day.size(); ++i) {
        EXPECT_EQ(day[i].part.model, night[i].part.model);
        EXPECT_EQ(day[i].lampHead, night[i].lampHead);
        if (!day[i].lampHead) {
            EXPECT_EQ(night[i].part.color.a, day[i].part.color.a) << "only the lamps change at night";
            continue;
        }
        ++heads;
        EXPECT_LT(day[i].part.color.a, 1.5f);
        EXPECT_GT(night[i].part.color.a, 1.5f);
        EXPECT_FALSE(night[i].castsShadow);
        const Vec3 c(day[i].part.model[3]);
        EXPECT_NEAR(c.y, 5.85f, 0.2f);
        // Out over the street: past the slab's edge on one side, well clear of the corners.
        const float dx = c.x - 24, dz = c.z - 24;
        const bool eastWest = std::abs(dx) > std::abs(dz);
        const float out = eastWest ? std::abs(dx) : std::abs(dz), along = eastWest ? dz : dx;
        EXPECT_GT(out, 17.5f);
        EXPECT_LT(out, 19.0f);
        EXPECT_LT(std::abs(along), 12.0f);
        ++sides[eastWest ? (dx > 0 ? 0 : 1) : (dz > 0 ? 2 : 3)];
    }
    EXPECT_EQ(heads, 4);
    for (int s : sides) EXPECT_EQ(s, 1);

    // A corner post's head (its own box, look "lamp"): lit at night while it stands.
    struct Case {
        float y, night;
        bool lit;
    };
    for (const Case& c : {Case{5.75f, 1.0f, true}, Case{5.75f, 0.0f, false}, Case{0.3f, 1.0f, false}, Case{14.0f, 1.0f, false}}) {
        std::vector<CityPart> head;
        ASSERT_TRUE(dressBox("lamp", boxAt(Vec3(3, c.y, 4), Vec3(0.6f, 0.2f, 0.6f)), Color{1, 0.93f, 0.7f, 1}, 1, Vec3(0, 40, -400), head, c.night));
        ASSERT_EQ(head.size(), 1u) << "drawn as its head, near or far";
        EXPECT_TRUE(head[0].lampHead);
        EXPECT_EQ(head[0].part.color.a > 1.5f, c.lit) << c.y << " " << c.night;
        EXPECT_EQ(streetLampLight(Vec3(3, c.y, 4), c.night) > 0.0f, c.lit);
    }
}

// Whatever a look puts on its box, and the light of a lamp, stays within
// kDressedReach of the box's bounding sphere: the frame leaves out a box whose sphere, grown by
// that, is out of sight.
TEST(CityLooks, EveryPartStaysWithinItsBoxesReach) {
    const struct {
        const char* look;
        Mat4 model;
    } boxes[] = {
        {"building", boxAt(Vec3(0, 6, 0), Vec3(16, 12, 16))},
        {"building", boxAt(Vec3(5, 30, 2), Vec3(12, 60, 30), 30.0f)},
        {"car", boxAt(Vec3(3, 0.75f, 4), Vec3(2, 1.5f, 4.4f), 90.0f)},
        {"pavement", boxAt(Vec3(24, 0.05f, 24), Vec3(35, 0.1f, 35))},
        {"plaza", boxAt(Vec3(24, 0.05f, 24), Vec3(35, 0.1f, 20))},
        {"lane", boxAt(Vec3(24, 0.02f, 0), Vec3(20, 0.04f, 0.3f))},
        {"lane", boxAt(Vec3(0, 0.02f, 8), Vec3(0.3f, 0.04f, 4))},
        {"lamp", boxAt(Vec3(3, 5.75f, 4), Vec3(0.6f, 0.2f, 0.6f))},
        {"lamp", boxAt(Vec3(3, 10.0f, 4), Vec3(0.6f, 0.2f, 0.6f))},  // the highest that shines
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.look);
        std::vector<CityPart> parts;
        ASSERT_TRUE(dressParts(b.look, b.model, Color{0.6f, 0.58f, 0.55f, 1}, 7, parts, 1.0f));
        ASSERT_FALSE(parts.empty());
        const Vec3 centre(b.model[3]);
        const float bound = 0.5f * std::sqrt(glm::dot(Vec3(b.model[0]), Vec3(b.model[0])) + glm::dot(Vec3(b.model[1]), Vec3(b.model[1])) +
                                             glm::dot(Vec3(b.model[2]), Vec3(b.model[2]))) +
                            kDressedReach;
        float farthest = 0.0f;
        for (const CityPart& p : parts) {
            const float hy = p.part.shape == MeshShape::Cylinder || p.part.shape == MeshShape::Capsule ? 1.0f : 0.5f;
            for (int i = 0; i < 8; ++i) {
                const Vec3 c(p.part.model * Vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? hy : -hy, (i & 4) ? 0.5f : -0.5f, 1));
                farthest = std::max(farthest, glm::distance(c, centre));
            }
            if (p.lampHead) {  // its halo, under a metre round it, and the pool on the street below
                const Vec3 head(p.part.model[3]);
                farthest = std::max({farthest, glm::distance(head, centre) + 1.0f,
                                     glm::distance(Vec3(head.x, 0.0f, head.z), centre) + kLampPoolRadius});
            }
        }
        EXPECT_LE(farthest, bound);
    }
}

// A camera at `at` looking along +Z, and a sun.
void eyeAndSun(World& world, const Vec3& at) {
    GameObject& eye = world.createObject("Eye");
    eye.transform().setPosition(at);
    eye.addComponent<Camera>();
    GameObject& sun = world.createObject("Sun");
    sun.transform().setRotation(glm::angleAxis(glm::radians(50.0f), Vec3(1, 0, 0)));
    sun.addComponent<Light>().kind = LightKind::Directional;
}

// The gathered frame keeps a dressed box's parts from one frame to the next and makes them again
// when the box moves or changes colour; which walls show details follows the camera every frame.
// A box out of sight, parts and all, is left out in one test.
TEST(CityLooks, TheFrameKeepsADressedBoxUntilItChangesAndLeavesItOutOfSight) {
    HostOptions options;
    Host host(options);
    World& world = host.world();
    GameObject& eye = world.createObject("Eye");
    eye.transform().setPosition(Vec3(0, 2, -10));
    eye.addComponent<Camera>();
    GameObject& o = world.createObject("Tower");
    o.transform().setPosition(Vec3(0, 10, 40));
    o.transform().setLocalScale(Vec3(16, 20, 16));
    auto& r = o.addComponent<MeshRenderer>();
    r.shape = MeshShape::Box;
    r.look = "building";
    const Color stone{0.7f, 0.6f, 0.5f, 1}, brick{0.55f, 0.3f, 0.25f, 1};
    r.setColor(stone);
    world.frame(1.0f / 60.0f);

    FrameScene scene;
    CollectOptions co;
    co.shadows = false;
    auto boxes = [&] {
        collectScene(world, co, scene);
        const ShapeBatch& b = scene.shapes[static_cast<size_t>(MeshShape::Box)];
        std::vector<Instance> all(b.opaque);
        all.insert(all.end(), b.transparent.begin(), b.transparent.end());
        return all;
    };
    auto withColour = [](const std::vector<Instance>& list, const Color& c) {
        return std::count_if(list.begin(), list.end(), [&](const Instance& i) { return i.color == c; });
    };

    const auto first = boxes();
    ASSERT_GT(first.size(), 12u);
    EXPECT_EQ(withColour(first, stone), 1) << "the walls";
    boxes();
    const auto kept = boxes();
    ASSERT_EQ(kept.size(), first.size());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].model, first[i].model);

    // Moved: every part moves with it.
    o.transform().setPosition(Vec3(0, 10, 60));
    const auto moved = boxes();
    ASSERT_EQ(moved.size(), first.size());
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_NEAR(glm::distance(Vec3(moved[i].model[3]), Vec3(first[i].model[3]) + Vec3(0, 0, 20)), 0.0f, 1e-3f) << i;

    // Another colour: the walls take it.
    r.setColor(brick);
    const auto recoloured = boxes();
    EXPECT_EQ(withColour(recoloured, brick), 1);
    EXPECT_EQ(withColour(recoloured, stone), 0);

    // Seen from a corner, two walls show their details; from the front again, one.
    eye.transform().setPosition(Vec3(60, 2, -10));
    eye.transform().setRotation(glm::quatLookAtLH(glm::normalize(Vec3(0, 10, 60) - Vec3(60, 2, -10)), Vec3(0, 1, 0)));
    const auto corner = boxes();
    EXPECT_GT(corner.size(), moved.size() + 10);
    eye.transform().setPosition(Vec3(0, 2, -10));
    eye.transform().setRotation(Quat(1, 0, 0, 0));
    EXPECT_EQ(boxes().size(), moved.size());

    // Behind the camera: nothing of it, one box left out.
    o.transform().setPosition(Vec3(0, 10, -200));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(scene.culled, 1);
}

}  // namespace
}  // namespace st::gl
