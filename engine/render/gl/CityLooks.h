// The city's boxes dressed by the window client: a box whose renderer names a look is drawn as
// that thing, built from primitive parts in the same instanced batches as everything else, so
// a street of a hundred buildings costs no more draw calls than one.
//   "building": the walls, storeys of windows split by pillars, a ground floor with a shop
//               window, a door and its awning, a cornice, a roof edge and roof clutter (vents, a
//               water tank, an aerial), and the darkened foot of the walls where the street
//               meets them. The details follow the box's size in metres.
//   "car":      body, cabin with its windows, four wheels, head and tail lights.
//   "pavement": a block's pavement with its kerb, trees, benches and bins along it, a street
//               lamp in the middle of each side and traffic lights on the two corners the
//               corner lamps (breakable props of the scene) leave free (streets 16 m wide, the
//               slab 1.5 m into them).
//   "plaza":    an open block's pavement, its middle laid in slabs.
//   "lamp":     a street lamp's head, lit at night.
//   "lane":     a street's centre line between two crossings, with dashed lines between the
//               lanes either side and a zebra crossing over the street at each end.
// Parts come out in world space; the same box and seed give the same parts.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/CharacterRig.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace st::gl {

// Boxes farther than this from the viewer (metres, from their nearest side) are drawn plain.
constexpr float kDetailDistance = 130.0f;

// How far (metres) any part of a dressed box, or the light of a lamp on it (its halo, and its
// pool on the street below a head up to 10 m high), reaches beyond the box's bounding sphere: a
// box whose sphere grown by this is out of sight shows nothing.
constexpr float kDressedReach = 14.0f;

struct CityPart {
    RigPart part;
    bool castsShadow = false;  // the big shapes; window panes and trims do not
    bool lampHead = false;     // a street lamp's head: at night it lights the street below it
    int8_t face = -1;          // a building's wall detail: the face it is on (DressView::faces)
};

// A car's paint as drawn: no lighter than kCarPaintLightness (a black car would read as a hole
// in the street at dusk, or in the shade), its hue kept; a burnt car's black stays black.
constexpr float kCarPaintLightness = 0.3f;
Color carPaint(const Color& material);

// How strongly (0 to 1) a street lamp whose head is at `head` shines: the night factor while the
// lamp stands (its head 2 to 10 m above the street); a lamp flung into the air or lying in the
// road is out.
float streetLampLight(const Vec3& head, float night);

// How a box of `look` and world matrix `model` shows from `viewer`.
struct DressView {
    bool known = false;     // a look dressed here
    bool plain = false;     // beyond kDetailDistance: its plain self (plainPart)
    unsigned faces = 0xFu;  // the faces whose details show (bit i for CityPart::face i): a building's
                            // walls that face away from the viewer show none
    // Whether a part of the box's (dressParts) shows from the viewer.
    bool shows(const CityPart& p) const { return p.face < 0 || (faces >> p.face & 1u) != 0; }
};
DressView dressView(std::string_view look, const Mat4& model, const Vec3& viewer);

// The one part a box far off is drawn as (a car in its paint).
CityPart plainPart(std::string_view look, const Mat4& model, const Color& color);

// Appends every part of `look` for a box of world matrix `model` and material colour `color`,
// whichever way it is seen (each wall detail names its face); returns false (and appends
// nothing) for a look it does not know. `night` (0 by day, 1 at night) lights some of a
// building's windows: panes whose colour is their own light (alpha 2, see Instance).
bool dressParts(std::string_view look, const Mat4& model, const Color& color, uint32_t seed, std::vector<CityPart>& out,
                float night = 0.0f);

// The parts of `look` as seen from `viewer`: dressView's choice of dressParts' (the details of a
// wall that faces away left out, a box beyond kDetailDistance its plain self); false (and
// nothing appended) for a look it does not know.
bool dressBox(std::string_view look, const Mat4& model, const Color& color, uint32_t seed, const Vec3& viewer,
              std::vector<CityPart>& out, float night = 0.0f);

}  // namespace st::gl
