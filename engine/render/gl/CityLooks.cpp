#include "engine/render/gl/CityLooks.h"

#include <algorithm>
#include <cmath>

namespace st::gl {

// Helpers in a namespace of their own: the unity build compiles this file with its neighbours.
namespace citylooks {

Color shade(const Color& c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }
Color tinted(const Color& c, float bright) { return Color{c.r * bright, c.g * bright, c.b * bright, 1.0f}; }

uint32_t next(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}
float unit(uint32_t& s) { return static_cast<float>(next(s) % 10000u) / 10000.0f; }

// The box's frame without its scale, and its size in metres.
struct Frame {
    Mat4 m;
    Vec3 size;
};

Frame frameOf(const Mat4& model) {
    Frame f;
    f.size = Vec3(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2])));
    f.m = model;
    for (int i = 0; i < 3; ++i) f.m[i] = f.size[i] > 1e-6f ? model[i] / f.size[i] : model[i];
    return f;
}

struct Builder {
    const Frame& frame;
    std::vector<CityPart>& out;
    int8_t face = -1;  // the building's face the parts go on, if any
    // A box of `size` metres centred at `centre` in the frame.
    void box(const Vec3& centre, const Vec3& size, const Color& c, bool shadow = false) {
        out.push_back(CityPart{RigPart{MeshShape::Box, frame.m * glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), size), c}, shadow, false, face});
    }
    void shape(MeshShape s, const Mat4& local, const Color& c, bool shadow = false) {
        out.push_back(CityPart{RigPart{s, frame.m * local, c}, shadow, false, face});
    }
};

// A face of the building: its outward axis and the axis along it.
struct Face {
    Vec3 out, along;
    float width, half;  // along the face; from the centre to the face
};

// The building's four faces, for a box of `s` metres: +Z, -Z, +X, -X.
Face buildingFace(int i, const Vec3& s) {
    switch (i) {
        case 0: return {{0, 0, 1}, {1, 0, 0}, s.x, s.z * 0.5f};
        case 1: return {{0, 0, -1}, {1, 0, 0}, s.x, s.z * 0.5f};
        case 2: return {{1, 0, 0}, {0, 0, 1}, s.z, s.x * 0.5f};
        default: return {{-1, 0, 0}, {0, 0, 1}, s.z, s.x * 0.5f};
    }
}

// Whether window `bay` of storey `k` on a face is lit at night: its own hash, so that lighting
// the windows changes none of the seeded choices of the day.
bool windowLit(uint32_t faceSeed, int k, int bay) {
    uint32_t h = faceSeed ^ (static_cast<uint32_t>(k) * 0x9e3779b1u) ^ (static_cast<uint32_t>(bay) * 0x85ebca77u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h % 100u < 42u;
}

void building(const Frame& f, const Color& wall, uint32_t seed, float night, std::vector<CityPart>& out) {
    Builder b{f, out};
    const Vec3 s = f.size;
    const float bright = std::clamp(std::max({wall.r, wall.g, wall.b}) / 0.15f, 0.0f, 1.0f);
    const Color glass = tinted(Color{0.20f, 0.30f, 0.42f, 1}, bright);
    const Color shopGlass = tinted(Color{0.42f, 0.58f, 0.66f, 1}, bright);
    const Color trim = shade(wall, 0.78f);
    const Color pillar = shade(wall, 0.9f);
    static const Color awnings[] = {{0.85f, 0.2f, 0.18f, 1}, {0.15f, 0.55f, 0.35f, 1}, {0.2f, 0.4f, 0.8f, 1}, {0.95f, 0.7f, 0.15f, 1}};
    const Color awning = tinted(awnings[next(seed) % 4u], bright);
    const Color door = tinted(Color{0.30f, 0.20f, 0.14f, 1}, bright);

    const float bottom = -s.y * 0.5f, top = s.y * 0.5f;
    constexpr float storey = 3.6f, ground = 4.2f;
    const int storeys = std::max(0, static_cast<int>((s.y - ground - 0.8f) / storey));
    for (int fi = 0; fi < 4; ++fi) {
        const Face fc = buildingFace(fi, s);
        b.face = static_cast<int8_t>(fi);
        // Every face draws the same number of seeded choices, so hiding one changes no other.
        const uint32_t faceSeed = next(seed);
        uint32_t local = faceSeed;
        auto at = [&](float along, float y, float proud) { return fc.along * along + Vec3(0, y, 0) + fc.out * (fc.half + proud); };
        auto sized = [&](float along, float height, float depth) {
            return Vec3(std::abs(fc.along.x) * along + std::abs(fc.out.x) * depth, height, std::abs(fc.along.z) * along + std::abs(fc.out.z) * depth);
        };
        const float inner = std::max(0.5f, fc.width - 1.6f);
        // The foot of the wall, darker where the street meets it.
        b.box(at(0, bottom + 0.3f, 0.02f), sized(fc.width + 0.04f, 0.6f, 0.06f), shade(wall, 0.62f));
        // Ground floor: shop window, door with its awning, the cornice above.
        b.box(at(0, bottom + 2.0f, 0.04f), sized(inner, 2.4f, 0.08f), shopGlass);
        const float doorAt = (static_cast<float>(next(local) % 100u) / 100.0f - 0.5f) * std::max(0.0f, inner - 3.0f);
        b.box(at(doorAt, bottom + 1.35f, 0.08f), sized(1.6f, 2.7f, 0.1f), door);
        b.box(at(doorAt, bottom + 3.0f, 0.6f), sized(2.6f, 0.18f, 1.2f), awning);
        b.box(at(0, bottom + ground, 0.1f), sized(fc.width + 0.3f, 0.4f, 0.2f), trim);
        if (storeys == 0) continue;
        // Storeys: a band of glass each, split into windows by pillars that run up the face. At
        // night some windows are lit: panes of their own light just in front of the glass. The
        // panes and the pillars come before the glass they cover, which then fails the depth test
        // there before it is shaded.
        const int bays = std::max(1, static_cast<int>(inner / 3.0f));
        const float bay = inner / static_cast<float>(bays);
        if (night >= 0.25f)
            for (int k = 0; k < storeys; ++k)
                for (int j = 0; j < bays; ++j) {
                    if (!windowLit(faceSeed, k, j)) continue;
                    const bool cool = windowLit(faceSeed + 1u, k, j) && windowLit(faceSeed + 2u, k, j);
                    const Color lamp = cool ? Color{0.72f, 0.84f, 1.0f, 1} : Color{1.0f, 0.8f, 0.48f, 1};
                    const float g = 0.35f + 0.65f * night;
                    const Color pane{glass.r + (lamp.r - glass.r) * g, glass.g + (lamp.g - glass.g) * g, glass.b + (lamp.b - glass.b) * g, 2.0f};
                    b.box(at(-inner * 0.5f + bay * (static_cast<float>(j) + 0.5f), bottom + ground + storey * (static_cast<float>(k) + 0.55f), 0.06f),
                          sized(std::max(0.3f, bay - 0.8f), 1.5f, 0.05f), pane);
                }
        const float runUp = storey * static_cast<float>(storeys), mid = bottom + ground + runUp * 0.5f;
        for (int k = 1; k < bays; ++k)
            b.box(at(-inner * 0.5f + inner * static_cast<float>(k) / static_cast<float>(bays), mid, 0.06f), sized(0.5f, runUp, 0.12f), pillar);
        for (int k = 0; k < storeys; ++k)
            b.box(at(0, bottom + ground + storey * (static_cast<float>(k) + 0.55f), 0.03f), sized(inner, 1.8f, 0.06f), glass);
    }
    // Roof: an edge all round and some clutter.
    b.face = -1;
    const float edge = 0.9f, t = 0.45f;
    b.box(Vec3(0, top + edge * 0.5f, s.z * 0.5f - t * 0.5f), Vec3(s.x, edge, t), trim);
    b.box(Vec3(0, top + edge * 0.5f, -s.z * 0.5f + t * 0.5f), Vec3(s.x, edge, t), trim);
    b.box(Vec3(s.x * 0.5f - t * 0.5f, top + edge * 0.5f, 0), Vec3(t, edge, s.z - 2 * t), trim);
    b.box(Vec3(-s.x * 0.5f + t * 0.5f, top + edge * 0.5f, 0), Vec3(t, edge, s.z - 2 * t), trim);
    const Color metal = tinted(Color{0.62f, 0.64f, 0.66f, 1}, bright);
    const int vents = 1 + static_cast<int>(next(seed) % 3u);
    for (int k = 0; k < vents; ++k) {
        const float x = (unit(seed) - 0.5f) * std::max(0.0f, s.x - 5.0f), z = (unit(seed) - 0.5f) * std::max(0.0f, s.z - 5.0f);
        b.box(Vec3(x, top + 0.7f, z), Vec3(2.2f, 1.4f, 1.6f), metal, true);
    }
    if (s.y > 20.0f && next(seed) % 2u == 0) {  // a water tank on legs
        const float x = (unit(seed) - 0.5f) * std::max(0.0f, s.x - 6.0f), z = (unit(seed) - 0.5f) * std::max(0.0f, s.z - 6.0f);
        b.shape(MeshShape::Cylinder, glm::translate(Mat4(1.0f), Vec3(x, top + 3.0f, z)) * glm::scale(Mat4(1.0f), Vec3(3.0f, 1.2f, 3.0f)),
                tinted(Color{0.55f, 0.38f, 0.26f, 1}, bright), true);
        b.box(Vec3(x, top + 0.9f, z), Vec3(2.4f, 1.8f, 2.4f), shade(metal, 0.6f));
    }
    if (s.y > 30.0f)  // an aerial
        b.box(Vec3(s.x * 0.25f, top + 3.0f, -s.z * 0.2f), Vec3(0.2f, 6.0f, 0.2f), shade(metal, 0.8f));
    // The walls last: drawn after the panes and trims in front of them, the covered part of a
    // wall fails the depth test before it is shaded.
    b.box(Vec3(0), s, wall, true);
}

void car(const Frame& f, const Color& material, std::vector<CityPart>& out) {
    Builder b{f, out};
    const Vec3 s = f.size;
    const float bright = std::clamp(std::max({material.r, material.g, material.b}) / 0.15f, 0.0f, 1.0f);
    const Color paint = carPaint(material);
    const float r = 0.22f * s.y, bottom = -0.5f * s.y;
    const float bodyLow = bottom + r * 0.7f, bodyH = 0.42f * s.y, cabinH = 0.36f * s.y;
    const Color glass = tinted(Color{0.15f, 0.2f, 0.28f, 1}, bright);
    b.box(Vec3(0, bodyLow + bodyH * 0.5f, 0), Vec3(s.x, bodyH, s.z), paint, true);
    b.box(Vec3(0, bodyLow + bodyH + cabinH * 0.45f, -0.06f * s.z), Vec3(s.x * 0.9f, cabinH * 0.9f, s.z * 0.52f), glass, true);
    b.box(Vec3(0, bodyLow + bodyH + cabinH * 0.95f, -0.06f * s.z), Vec3(s.x * 0.86f, cabinH * 0.12f, s.z * 0.5f), paint);
    // Pillars between the windows, in the paint.
    for (float z : {-0.32f, 0.2f})
        b.box(Vec3(0, bodyLow + bodyH + cabinH * 0.45f, z * s.z), Vec3(s.x * 0.92f, cabinH * 0.9f, 0.12f), paint);
    const Color tyre = tinted(Color{0.08f, 0.08f, 0.09f, 1}, bright);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-0.32f, 0.32f})
            b.shape(MeshShape::Cylinder,
                    glm::translate(Mat4(1.0f), Vec3(x * (s.x * 0.5f - 0.1f), bottom + r, z * s.z)) *
                        glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 0, 1)) * glm::scale(Mat4(1.0f), Vec3(2 * r, 0.14f, 2 * r)),
                    tyre);
    for (float x : {-0.32f, 0.32f}) {
        b.box(Vec3(x * s.x, bodyLow + bodyH * 0.65f, s.z * 0.5f + 0.02f), Vec3(0.4f, 0.16f, 0.05f), tinted(Color{1.0f, 0.95f, 0.75f, 1}, bright));
        b.box(Vec3(x * s.x, bodyLow + bodyH * 0.65f, -s.z * 0.5f - 0.02f), Vec3(0.4f, 0.14f, 0.05f), tinted(Color{0.85f, 0.1f, 0.08f, 1}, bright));
    }
}

// A street lamp's head, warm and its own light once the lamp shines.
CityPart lampHead(const Mat4& model, const Color& day, float night) {
    const float on = streetLampLight(Vec3(model[3]), night);
    const Color warm{1.0f, 0.88f, 0.6f, 1};
    Color c = day;
    if (on > 0.0f) c = Color{day.r + (warm.r - day.r) * on, day.g + (warm.g - day.g) * on, day.b + (warm.b - day.b) * on, 2.0f};
    return CityPart{RigPart{MeshShape::Box, model, c}, false, true, -1};
}

// A street lamp standing at `at` on the pavement: a pole 6 m high with an arm reaching out over
// the street (`outward`) and the head under the arm's end.
void streetLamp(Builder& b, const Vec3& at, const Vec3& outward, const Color& pole, float night) {
    b.shape(MeshShape::Cylinder, glm::translate(Mat4(1.0f), at + Vec3(0, 3.0f, 0)) * glm::scale(Mat4(1.0f), Vec3(0.3f, 3.0f, 0.3f)), pole, true);
    b.box(at + outward * 0.7f + Vec3(0, 5.9f, 0), glm::abs(outward) * 1.5f + Vec3(0.16f, 0.16f, 0.16f) - glm::abs(outward) * 0.16f, pole);
    const Color day{1.0f, 0.93f, 0.7f, 1};
    b.out.push_back(lampHead(b.frame.m * glm::translate(Mat4(1.0f), at + outward * 1.35f + Vec3(0, 5.75f, 0)) *
                                 glm::scale(Mat4(1.0f), Vec3(0.6f, 0.2f, 0.6f)),
                             day, night));
}

// A block's pavement: the slab with a kerb, and the street furniture along it (trees, benches,
// bins, a lamp in the middle of each side, traffic lights at two corners).
void pavement(const Frame& f, const Color& stone, uint32_t seed, float night, std::vector<CityPart>& out) {
    Builder b{f, out};
    const Vec3 s = f.size;
    const float bright = std::clamp(std::max({stone.r, stone.g, stone.b}) / 0.15f, 0.0f, 1.0f);
    b.box(Vec3(0), s, stone);
    const float top = s.y * 0.5f, hx = s.x * 0.5f, hz = s.z * 0.5f;
    // The kerb: a lighter rim along the edge.
    const Color kerb = shade(stone, 1.18f);
    b.box(Vec3(0, top + 0.02f, hz - 0.2f), Vec3(s.x, 0.06f, 0.4f), kerb);
    b.box(Vec3(0, top + 0.02f, -hz + 0.2f), Vec3(s.x, 0.06f, 0.4f), kerb);
    b.box(Vec3(hx - 0.2f, top + 0.02f, 0), Vec3(0.4f, 0.06f, s.z - 0.8f), kerb);
    b.box(Vec3(-hx + 0.2f, top + 0.02f, 0), Vec3(0.4f, 0.06f, s.z - 0.8f), kerb);

    const Color pole = tinted(Color{0.22f, 0.24f, 0.26f, 1}, bright);
    const Color bark = tinted(Color{0.42f, 0.3f, 0.2f, 1}, bright);
    static const Color leaves[] = {{0.3f, 0.58f, 0.26f, 1}, {0.36f, 0.64f, 0.3f, 1}, {0.24f, 0.5f, 0.28f, 1}};
    const Color wood = tinted(Color{0.6f, 0.42f, 0.26f, 1}, bright);
    const Color bin = tinted(Color{0.2f, 0.45f, 0.3f, 1}, bright);
    auto cylinder = [&](const Vec3& at, const Vec3& size, const Color& c, bool shadow) {
        b.shape(MeshShape::Cylinder, glm::translate(Mat4(1.0f), at) * glm::scale(Mat4(1.0f), Vec3(size.x, size.y * 0.5f, size.z)), c, shadow);
    };
    auto sphere = [&](const Vec3& at, float d, const Color& c, bool shadow) {
        b.shape(MeshShape::Sphere, glm::translate(Mat4(1.0f), at) * glm::scale(Mat4(1.0f), Vec3(d)), c, shadow);
    };
    // Along each edge, 1 m in from the kerb, every 8 m a thing: lamp, tree, bench or bin by turn.
    for (int e = 0; e < 4; ++e) {
        const Vec3 along = e < 2 ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
        const Vec3 outward = e == 0 ? Vec3(0, 0, 1) : e == 1 ? Vec3(0, 0, -1) : e == 2 ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
        const float length = e < 2 ? s.x : s.z, reach = (e < 2 ? hz : hx) - 1.0f;
        const int spots = std::max(0, static_cast<int>((length - 8.0f) / 8.0f));
        for (int k = 0; k <= spots; ++k) {
            const float t = -length * 0.5f + 4.0f + 8.0f * static_cast<float>(k);
            const Vec3 at = along * t + outward * reach + Vec3(0, top, 0);
            const uint32_t what = (next(seed) >> 3) % 6u;
            // The street lamps are the breakable posts on the corners (scene objects), not drawn here.
            if (what <= 2) {  // a tree
                cylinder(at + Vec3(0, 1.3f, 0), Vec3(0.35f, 2.6f, 0.35f), bark, true);
                const float crown = 2.4f + unit(seed) * 1.2f;
                sphere(at + Vec3(0, 2.4f + crown * 0.45f, 0), crown, tinted(leaves[next(seed) % 3u], bright), true);
            } else if (what <= 4) {  // a bench facing the street
                b.box(at + Vec3(0, 0.45f, 0), glm::abs(along) * 1.8f + glm::abs(outward) * 0.5f + Vec3(0, 0.08f, 0), wood);
                b.box(at + Vec3(0, 0.75f, 0) - outward * 0.25f, glm::abs(along) * 1.8f + glm::abs(outward) * 0.08f + Vec3(0, 0.5f, 0), wood);
                b.box(at + Vec3(0, 0.2f, 0), glm::abs(along) * 1.5f + glm::abs(outward) * 0.3f + Vec3(0, 0.4f, 0), pole);
            } else {  // a bin
                cylinder(at + Vec3(0, 0.5f, 0), Vec3(0.6f, 1.0f, 0.6f), bin, false);
            }
        }
        // A lamp by the kerb, half way between two of those spots: the lamps on the two sides of
        // a street do not face each other but take turns.
        if (spots >= 2) {
            const float t = -length * 0.5f + 4.0f + 8.0f * ((e % 2 == 0) ? 1.5f : 0.5f);
            streetLamp(b, along * t + outward * (reach + 0.6f) + Vec3(0, top, 0), outward, pole, night);
        }
    }
    // Traffic lights on the two corners the lamp posts leave free.
    for (const Vec3& corner : {Vec3(hx - 1.0f, top, -hz + 1.0f), Vec3(-hx + 1.0f, top, hz - 1.0f)}) {
        cylinder(corner + Vec3(0, 2.0f, 0), Vec3(0.14f, 4.0f, 0.14f), pole, true);
        b.box(corner + Vec3(0, 4.2f, 0), Vec3(0.4f, 1.1f, 0.4f), pole);
        const Color lights[] = {{0.9f, 0.15f, 0.1f, 1}, {0.95f, 0.75f, 0.1f, 1}, {0.2f, 0.85f, 0.3f, 1}};
        for (int k = 0; k < 3; ++k)
            b.box(corner + Vec3(0, 4.55f - 0.33f * static_cast<float>(k), 0), Vec3(0.44f, 0.2f, 0.44f), tinted(lights[k], bright));
    }
}

// An open block (a square, a yard, a car park's ground): a pavement whose middle is laid in
// slabs, joints every 4 m both ways, so the wide floor reads as paving.
void plaza(const Frame& f, const Color& stone, uint32_t seed, float night, std::vector<CityPart>& out) {
    pavement(f, stone, seed, night, out);
    Builder b{f, out};
    const Vec3 s = f.size;
    const Color joint = shade(stone, 0.84f);
    const float top = s.y * 0.5f + 0.01f, inner = 2.5f;  // clear of the kerb and the furniture along it
    for (int axis = 0; axis < 2; ++axis) {
        const float length = axis == 0 ? s.x : s.z, across = axis == 0 ? s.z : s.x;
        const int joints = static_cast<int>((across - 2.0f * inner) / 4.0f);
        for (int k = 0; k <= joints; ++k) {
            const float at = -0.5f * static_cast<float>(joints) * 4.0f + 4.0f * static_cast<float>(k);
            const Vec3 centre = axis == 0 ? Vec3(0, top, at) : Vec3(at, top, 0);
            const Vec3 size = axis == 0 ? Vec3(length - 2.0f * inner, 0.02f, 0.14f) : Vec3(0.14f, 0.02f, length - 2.0f * inner);
            b.box(centre, size, joint);
        }
    }
}

// A street's centre line between two crossings: the line itself, dashed lines between the lanes
// on either side, and a zebra crossing over the street at each end, between the pavements.
void lane(const Frame& f, const Color& line, std::vector<CityPart>& out) {
    Builder b{f, out};
    const Vec3 s = f.size;
    const bool alongX = s.x > s.z;
    const Vec3 along = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1), across = alongX ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    const float length = alongX ? s.x : s.z, width = std::min(s.x, s.z), y = 0.0f;
    const float bright = std::clamp(std::max({line.r, line.g, line.b}) / 0.15f, 0.0f, 1.0f);
    const Color paint = tinted(Color{0.92f, 0.92f, 0.88f, 1}, bright);
    auto flat = [&](float l, float w) { return along * l + across * w + Vec3(0, s.y, 0); };
    b.box(Vec3(0), s, line);
    // The lane lines: 3 m dashes with 3 m gaps, 3.25 m either side of the centre.
    constexpr float kLaneOffset = 3.25f, kDash = 3.0f;
    const int dashes = std::max(1, static_cast<int>((length + kDash) / (2.0f * kDash)));
    for (float side : {-1.0f, 1.0f})
        for (int k = 0; k < dashes; ++k) {
            const float at = (static_cast<float>(k) - 0.5f * static_cast<float>(dashes - 1)) * 2.0f * kDash;
            b.box(along * at + across * (side * kLaneOffset) + Vec3(0, y, 0), flat(kDash, width * 0.6f), paint);
        }
    // The crossings: stripes across the carriageway (13 m between the kerbs), 3.5 m past each end.
    constexpr float kCarriageway = 13.0f;
    const int stripes = 7;
    for (float end : {-1.0f, 1.0f})
        for (int k = 0; k < stripes; ++k) {
            const float u = -0.5f * kCarriageway + 1.0f + (kCarriageway - 2.0f) * static_cast<float>(k) / static_cast<float>(stripes - 1);
            b.box(along * (end * (0.5f * length + 3.5f)) + across * u + Vec3(0, y, 0), flat(3.2f, 0.8f), paint);
        }
}

}  // namespace citylooks

using namespace citylooks;

Color carPaint(const Color& material) {
    // Lifted towards grey, the hue kept; a burnt body (black, or all but) stays black.
    const float bright = std::clamp(std::max({material.r, material.g, material.b}) / 0.02f, 0.0f, 1.0f);
    const float light = 0.3f * material.r + 0.55f * material.g + 0.15f * material.b, least = kCarPaintLightness * bright;
    if (light >= least) return material;
    const float lift = least - light;
    return Color{material.r + lift, material.g + lift, material.b + lift, material.a};
}

float streetLampLight(const Vec3& head, float night) {
    return head.y >= 2.0f && head.y <= 10.0f ? std::clamp(night, 0.0f, 1.0f) : 0.0f;
}

DressView dressView(std::string_view look, const Mat4& model, const Vec3& viewer) {
    DressView v;
    if (look == "lamp") {  // small, and seen lit from afar at night
        v.known = true;
        return v;
    }
    if (look != "building" && look != "car" && look != "pavement" && look != "plaza" && look != "lane") return v;
    v.known = true;
    const Frame f = frameOf(model);
    // Far away, in the fog, the details would cost more than they show: the plain box.
    const float gap = glm::distance(Vec3(f.m[3]), viewer) - 0.5f * glm::length(f.size);
    if (gap > kDetailDistance) {
        v.plain = true;
        return v;
    }
    if (look == "building") {  // a wall seen from behind shows none of its details
        const Vec3 seenFrom = Vec3(glm::inverse(f.m) * Vec4(viewer, 1.0f));
        v.faces = 0;
        for (int i = 0; i < 4; ++i)
            if (const Face fc = buildingFace(i, f.size); glm::dot(seenFrom, fc.out) > fc.half) v.faces |= 1u << i;
    }
    return v;
}

CityPart plainPart(std::string_view look, const Mat4& model, const Color& color) {
    return CityPart{RigPart{MeshShape::Box, model, look == "car" ? carPaint(color) : color}, true};
}

bool dressParts(std::string_view look, const Mat4& model, const Color& color, uint32_t seed, std::vector<CityPart>& out, float night) {
    const Frame f = frameOf(model);
    if (look == "lamp") out.push_back(lampHead(model, color, night));
    else if (look == "building") building(f, color, seed, night, out);
    else if (look == "car") car(f, color, out);
    else if (look == "pavement") pavement(f, color, seed, night, out);
    else if (look == "plaza") plaza(f, color, seed, night, out);
    else if (look == "lane") lane(f, color, out);
    else return false;
    return true;
}

bool dressBox(std::string_view look, const Mat4& model, const Color& color, uint32_t seed, const Vec3& viewer,
              std::vector<CityPart>& out, float night) {
    const DressView v = dressView(look, model, viewer);
    if (!v.known) return false;
    if (v.plain) {
        out.push_back(plainPart(look, model, color));
        return true;
    }
    const size_t first = out.size();
    dressParts(look, model, color, seed, out, night);
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), [&](const CityPart& p) { return !v.shows(p); }),
              out.end());
    return true;
}

}  // namespace st::gl
