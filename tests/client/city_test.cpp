// The city's dressed boxes: buildings and cars built from parts that follow the box's size, the
// same every time for the same box, darkened with a burnt material, and without the details of
// walls the viewer cannot see.
#include "engine/render/gl/CityLooks.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(CityLooks, PavementsCarryStreetFurnitureAndCrossings) {
    const Mat4 slab = boxAt(Vec3(24, 0.05f, 24), Vec3(35, 0.1f, 35));
    const auto parts = dress("pavement", slab, Color{0.6f, 0.58f, 0.55f, 1});
    auto count = [&](MeshShape s) {
        return std::count_if(parts.begin(), parts.end(), [&](const CityPart& p) { return p.part.shape == s; });
    };
    EXPECT_GE(count(MeshShape::Cylinder), 10);  // lamp posts, trunks, bins, traffic-light poles
    EXPECT_GE(count(MeshShape::Sphere), 2);     // tree crowns
    EXPECT_GT(topOf(parts), 5.0f);              // lamps stand over the street
    // Zebra stripes lie on the street beyond the slab's east edge, flat on the asphalt.
    int stripes = 0;
    for (const CityPart& p : parts) {
        const Vec3 c(p.part.model[3]);
        if (c.x > 24 + 17.5f && c.y < 0.05f) ++stripes;
    }
    EXPECT_EQ(stripes, 6);
    EXPECT_EQ(dress("pavement", slab, Color{0.6f, 0.58f, 0.55f, 1}).size(), parts.size());
}

TEST(CityLooks, CarsHaveWheelsWindowsAndDarkenWhenBurnt) {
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
    std::vector<CityPart> none;
    EXPECT_FALSE(dressBox("castle", m, Color{1, 1, 1, 1}, 1, Vec3(0), none));
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace st::gl
