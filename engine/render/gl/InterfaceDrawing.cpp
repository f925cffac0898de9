/*
 * Walks the laid-out UI elements and turns each into shapes and text in the batch, then does the
 * same for the minimap's markers. One object gets one look, chosen in a fixed order (slider,
 * joystick, button, icon, plain image), with its text added afterwards. Colours and rectangles are
 * worked out by small helpers that share no state. The one thing carried between frames is the
 * caller's InterfaceMemory, which drawInterface reads, updates and prunes within a call. Screen
 * coordinates are pixels with y growing downwards, so vertical axes of the stick and the world are
 * negated on the way.
 */
#include "engine/render/gl/InterfaceDrawing.h"

#include "engine/core/World.h"
#include "engine/render/MinimapDisplay.h"
#include "engine/render/gl/UiBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace st::gl {

namespace {

// Fetches a component if it is there and switched on, so that callers need a single null test for
// both cases.
template <class T>
T* live(const GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

// Pixels per canvas unit for a widget: its root canvas's scale.
float canvasScale(const GameObject& o, float w, float h) {
    // The walk does not stop at the first canvas: a later hit overwrites an earlier one, so nested
    // canvases are passed over and the outermost sets the scale. With no canvas above, one unit is
    // one pixel.
    const Canvas* root = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().getComponent<Canvas>()) root = c;
    return root ? root->scaleFor(w, h) : 1.0f;
}

std::string lower(const std::string& s) {
    std::string out = s;
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Decides by name alone whether a sprite is drawn as an ellipse. "round" counts at the very start
// of the name only, so that "background" stays a rectangle; the other words may stand anywhere.
bool roundSprite(const Image* image) {
    if (!image) return false;
    const std::string s = lower(image->sprite);
    return s.find("circle") != std::string::npos || s.find("round") == 0 || s.find("knob") != std::string::npos ||
           s.find("dot") != std::string::npos || s.find("ring") != std::string::npos;
}

// The factor k darkens or brightens the colour channels and leaves opacity to the separate alpha
// factor.
Color scaled(const Color& c, float k, float alpha = 1.0f) { return Color{c.r * k, c.g * k, c.b * k, c.a * alpha}; }

// Moves a colour halfway to its own brightness and cuts its opacity to 55%. Pure red has
// brightness 0.3, so it becomes (0.65, 0.15, 0.15).
Color greyed(const Color& c) {
    const float g = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return Color{0.5f * c.r + 0.5f * g, 0.5f * c.g + 0.5f * g, 0.5f * c.b + 0.5f * g, c.a * 0.55f};
}

// Shrinks a rectangle about its centre, keeping the fraction k of its size: with k = 0.95 a width
// of 100 becomes 95, with 2.5 taken off at either side.
ScreenRect inset(const ScreenRect& r, float k) {
    const float dx = r.width * (1 - k) * 0.5f, dy = r.height * (1 - k) * 0.5f;
    return ScreenRect{r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

// Draws one sprite as a rectangle or ellipse. The rectangle and colour are taken by value because
// the fill and the lit look change them here.
void drawImage(const Image& image, ScreenRect r, Color c, float radius, bool asCircle, UiBatch& batch) {
    const std::string sprite = lower(image.sprite);
    // A lit picture (a rating's chosen stars) shows gold, whatever the control's own colour.
    if (sprite.find("-lit") != std::string::npos) c = Color{1.0f, 0.78f, 0.15f, std::max(c.a, 0.95f)};
    // A sprite named as a ring is drawn with a border of 8% of its shorter side, never under 2
    // pixels; 0 stands for a filled shape.
    const float border = sprite.find("ring") != std::string::npos ? std::max(2.0f, 0.08f * std::min(r.width, r.height)) : 0.0f;
    if (image.filled) {
        const float f = image.fillAmount();
        // Horizontal and vertical fills shrink the rectangle before the shape is chosen, so a
        // half-filled circle comes out as a narrower ellipse and not as a cut one. Vertical keeps
        // the bottom edge in place: at height 100 and fill 0.25 the top moves down 75 and the
        // height becomes 25. Radial hands the fraction to the batch and returns, so the checks and
        // the ring border below do not apply to it.
        switch (image.fillMethod) {
            case ImageFill::Horizontal: r.width *= f; break;
            case ImageFill::Vertical: r.y += r.height * (1 - f); r.height *= f; break;
            case ImageFill::Radial: batch.radial(r, c, f, asCircle ? std::min(r.width, r.height) : radius); return;
        }
        // An empty fill would leave a shape with no area, and a ring's border would still be at
        // least 2 pixels wide.
        if (f <= 0.0f) return;
    }
    if (asCircle)
        batch.ellipse(r, c, border);
    else
        batch.rect(r, c, radius, border);
}

// Pictures from rounded rectangles and ellipses, white on the button's disc.
void drawIcon(const std::string& name, const ScreenRect& r, const Color& c, UiBatch& batch) {
    // Icons are laid out in the largest square that fits, centred in the rectangle, so they keep
    // their proportions on a stretched widget. A name that matches no branch draws nothing.
    const float s = std::min(r.width, r.height);
    const float x0 = r.x + (r.width - s) * 0.5f, y0 = r.y + (r.height - s) * 0.5f;
    auto box = [&](float x, float y, float w, float h, float round) {  // in 0..1 of the icon's square
        batch.rect(ScreenRect{x0 + x * s, y0 + y * s, w * s, h * s}, c, round * s);
    };
    auto oval = [&](float x, float y, float w, float h, float border = 0.0f) {
        batch.ellipse(ScreenRect{x0 + x * s, y0 + y * s, w * s, h * s}, c, border * s);
    };
    if (name == "fist") {  // knuckles over the back of the hand, the thumb across
        for (int k = 0; k < 4; ++k) oval(0.16f + 0.17f * static_cast<float>(k), 0.14f, 0.2f, 0.26f);
        box(0.16f, 0.3f, 0.68f, 0.42f, 0.12f);
        box(0.1f, 0.5f, 0.48f, 0.16f, 0.08f);
        box(0.3f, 0.68f, 0.42f, 0.2f, 0.05f);  // the wrist
    } else if (name == "boot") {
        box(0.24f, 0.08f, 0.3f, 0.6f, 0.06f);   // shaft
        box(0.24f, 0.56f, 0.6f, 0.24f, 0.1f);   // foot, toe to the right
        box(0.2f, 0.8f, 0.68f, 0.08f, 0.03f);   // sole
    } else if (name == "disc") {
        oval(0.12f, 0.12f, 0.76f, 0.76f, 0.1f);
        oval(0.38f, 0.38f, 0.24f, 0.24f);
    } else if (name == "wing") {  // feathers fanning out from the shoulder on the left
        oval(0.08f, 0.2f, 0.3f, 0.3f);
        box(0.18f, 0.22f, 0.72f, 0.12f, 0.06f);
        box(0.18f, 0.38f, 0.6f, 0.12f, 0.06f);
        box(0.18f, 0.54f, 0.48f, 0.12f, 0.06f);
        box(0.18f, 0.7f, 0.34f, 0.12f, 0.06f);
    } else if (name == "up" || name == "down") {  // an arrow: steps widening towards the point
        const bool up = name == "up";
        // Four bars are stacked 0.1 apart but 0.11 high, so they overlap slightly and leave no
        // gaps. For "up" they go from 0.16 wide at 0.12 to 0.64 wide at 0.42. For "down" the
        // positions are mirrored, which puts the narrowest at 0.78 and the widest at 0.48.
        for (int k = 0; k < 4; ++k) {
            const float w = 0.16f + 0.16f * static_cast<float>(k), y = 0.12f + 0.1f * static_cast<float>(k);
            box(0.5f - w * 0.5f, up ? y : 1.0f - y - 0.1f, w, 0.11f, 0.03f);
        }
        // The shaft starts inside the widest bar, so that the two join: it spans 0.5 to 0.86 for
        // "up" and 0.14 to 0.5 for "down".
        box(0.4f, up ? 0.5f : 0.14f, 0.2f, 0.36f, 0.04f);
    }
}

// Layers the bar from back to front: track, fill, flash, handle. Of the image only the colour is
// used, for the track. The flash runs from 0 (none) to 1 (just hurt).
void drawSlider(const Slider& slider, const Image* image, const ScreenRect& r, UiBatch& batch, float flash = 0.0f) {
    const float radius = std::min(r.height, r.width) * 0.5f;
    const Color track = image ? image->color : Color{0.08f, 0.09f, 0.12f, 0.75f};
    batch.rect(r, track, radius);
    const float t = slider.normalizedValue();
    const ScreenRect fill{r.x, r.y, r.width * t, r.height};
    // A bar that runs low turns from green through amber to red.
    const Color fillColor = t > 0.5f ? Color{0.36f, 0.8f, 0.42f, 1} : t > 0.25f ? Color{0.95f, 0.72f, 0.2f, 1}
                                                                         : Color{0.86f, 0.26f, 0.22f, 1};
    // The corner radius is held to half the fill's width, since a nearly empty bar is narrower
    // than its rounded ends. At zero the fill is left out.
    if (t > 0.0f) batch.rect(fill, fillColor, std::min(radius, fill.width * 0.5f));
    if (flash > 0.0f) {  // hurt: the bar lights up and its rim glows red, fading out
        batch.rect(r, Color{1, 1, 1, 0.55f * flash}, radius);
        batch.rect(r, Color{1, 0.2f, 0.15f, flash}, radius, std::max(2.0f, r.height * 0.14f));
    }
    // The handle appears on sliders that take input; a bar that merely shows a value has none. It
    // is centred on the end of the fill, so at either extreme half of it sticks out past the bar.
    if (slider.accepts()) {
        const float s = r.height * 1.4f;
        batch.ellipse(ScreenRect{r.x + r.width * t - s * 0.5f, r.y + (r.height - s) * 0.5f, s, s}, Color{0.97f, 0.97f, 0.97f, 1});
    }
}

void drawJoystick(const Joystick& stick, const Image* image, const ScreenRect& r, UiBatch& batch) {
    const Color base = image ? image->color : Color{1, 1, 1, 0.18f};
    const float side = std::min(r.width, r.height);
    const ScreenRect disc{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    batch.ellipse(disc, base);
    batch.ellipse(disc, Color{1, 1, 1, 0.55f}, std::max(2.0f, side * 0.025f));
    const float range = stick.handleRange > 0.0f ? stick.handleRange : 1.0f;
    // The knob's radius is 0.22 of the side, so the travel left inside the disc is 0.28 of it. On
    // a disc 100 pixels wide, a value of length 1 with range 1 moves the knob 28 pixels and its
    // edge just touches the rim.
    const Vec2 v = stick.value() * range * (side * 0.5f - side * 0.22f);
    const float knob = side * 0.44f;
    // The stick's y points up and the screen's down, hence the minus on v.y.
    const ScreenRect k{disc.x + side * 0.5f + v.x - knob * 0.5f, disc.y + side * 0.5f - v.y - knob * 0.5f, knob, knob};
    batch.ellipse(k, Color{1, 1, 1, stick.held() ? 0.85f : 0.6f});
}

HAlign hAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return HAlign::Left;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return HAlign::Right;
        // The three centre anchors, and values outside the enum, land here.
        default: return HAlign::Centre;
    }
}

VAlign vAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return VAlign::Top;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return VAlign::Bottom;
        default: return VAlign::Middle;
    }
}

// The button whose look a widget takes on: its own, or the nearest one above it (a label on a
// button dims with it).
const Button* owningButton(const GameObject& o) {
    // A button that is switched off is passed over and the search goes on upwards. It ends at the
    // nearest canvas, after that object's own button has been tried, so a button outside a nested
    // canvas does not affect what is inside it.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (const Button* b = g.getComponent<Button>(); b && b->enabled()) return b;
        if (g.getComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

void drawInterface(World& world, float w, float h, Font& font, UiBatch& batch, InterfaceMemory* memory) {
    // Counting from 1 keeps the current frame distinct from the 0 that a new Bar starts with.
    const uint64_t frame = world.clock().frame + 1;
    // The unscaled clock is used so that a flash does not depend on the game clock's scale.
    const double now = world.clock().unscaledTime;
    for (const UiElement& e : uiElements(world, w, h)) {
        const GameObject& o = *e.object;
        const ScreenRect& r = e.rect;
        const float scale = canvasScale(o, w, h);
        const Image* image = live<Image>(o);
        const Button* ownButton = live<Button>(o);
        const Slider* slider = live<Slider>(o);
        const Joystick* stick = live<Joystick>(o);
        const Text* text = live<Text>(o);

        if (slider) {
            float flash = 0.0f;
            if (memory) {
                // Bars are keyed by the slider's address, which serves as an identity and is not
                // followed through the map. A fresh entry has no earlier value to compare with, so
                // a bar's first appearance cannot count as a drop.
                auto [it, fresh] = memory->bars.try_emplace(slider);
                InterfaceMemory::Bar& bar = it->second;
                // A drop counts if the bar was seen in the previous frame or already in this one,
                // and if it exceeds 0.0001, which keeps rounding noise from setting it off. A
                // further drop during a flash restarts it at full strength.
                if (!fresh && bar.seenFrame + 1 >= frame && slider->value() < bar.value - 1e-4f) bar.flashFrom = now;
                bar.value = slider->value();
                bar.seenFrame = frame;
                // The flash fades in a straight line: 0.1 s after the drop, with a length of 0.4
                // s, it stands at 0.75. A bar that was never hurt starts at -1e9, which makes its
                // age far too great to flash.
                const double age = now - bar.flashFrom;
                if (age >= 0.0 && age < kBarFlashSeconds) flash = static_cast<float>(1.0 - age / kBarFlashSeconds);
            }
            drawSlider(*slider, image, r, batch, flash);
        } else if (stick) {
            drawJoystick(*stick, image, r, batch);
        } else if (ownButton) {
            const Color base = image ? image->color : Color{0.16f, 0.2f, 0.28f, 0.88f};
            const bool circle = roundSprite(image);
            // Corners are 14 canvas units, but no more than 30% of the shorter side: at scale 1 a
            // button 30 pixels high gets 9.
            const float radius = std::min(14.0f * scale, 0.3f * std::min(r.width, r.height));
            // Not accepting input is tested before the press, so a disabled button looks greyed
            // even if it is held.
            if (!ownButton->accepts()) {
                const Color g = greyed(base);
                if (image) drawImage(*image, r, g, radius, circle, batch);
                else batch.rect(r, g, radius);
            } else if (ownButton->pressed()) {
                // A pressed button shrinks by 5% and darkens to 70%. The outline below uses the
                // same shrunken rectangle to stay on its edge.
                const ScreenRect pr = inset(r, 0.95f);
                if (image) drawImage(*image, pr, scaled(base, 0.7f), radius, circle, batch);
                else batch.rect(pr, scaled(base, 0.7f), radius);
                // The pressed outline follows the button's shape: a ring round a round one.
                if (circle) batch.ellipse(pr, Color{1, 1, 1, 0.35f}, std::max(1.5f, 2.0f * scale));
                else batch.rect(pr, Color{1, 1, 1, 0.35f}, radius, std::max(1.5f, 2.0f * scale));
            } else {
                if (image) drawImage(*image, r, base, radius, circle, batch);
                else batch.rect(r, base, radius);
            }
        } else if (image && lower(image->sprite).rfind("icon-", 0) == 0) {
            const Button* b = owningButton(o);
            // Cutting five characters removes "icon-", so "icon-fist" reaches drawIcon as "fist".
            drawIcon(lower(image->sprite).substr(5), r, b && !b->accepts() ? greyed(image->color) : image->color, batch);
        } else if (image) {
            const std::string sprite = lower(image->sprite);
            const bool panel = sprite.find("panel") != std::string::npos || sprite.find("rounded") != std::string::npos;
            drawImage(*image, r, image->color, panel ? 12.0f * scale : 0.0f, roundSprite(image), batch);
        }
        // Text is not part of the chain above: it is added after whatever shape the same object
        // drew.
        if (text && !text->text.empty()) {
            Color c = text->color;
            // The factor is the one greyed uses for opacity, so a label fades as much as the
            // button beneath it.
            if (const Button* b = owningButton(o); b && !b->accepts()) c.a *= 0.55f;
            const float pad = 2.0f * scale;
            // The width is held to at least one pixel, because the padding on both sides can
            // exceed a very narrow widget.
            batch.text(font, text->text, ScreenRect{r.x + pad, r.y, std::max(r.width - 2 * pad, 1.0f), r.height},
                       static_cast<float>(text->fontSize) * scale, c, hAlign(text->alignment), vAlign(text->alignment));
        }
    }
    if (memory)  // bars gone for a frame start afresh
        std::erase_if(memory->bars, [&](const auto& kv) { return kv.second.seenFrame != frame; });
}

// Everything follows the shorter screen side. At 1920 by 1080 the radius is 162 and the margin 27,
// which puts the centre at (1731, 189).
MinimapPlacement minimapPlacement(float w, float h) {
    const float radius = std::round(0.15f * std::min(w, h));
    const float margin = std::round(0.025f * std::min(w, h));
    return MinimapPlacement{w - margin - radius, margin + radius, radius};
}

void drawMinimap(World& world, float w, float h, UiBatch& batch) {
    MinimapDisplay* map = minimapDisplay(world);
    if (!map || !map->isActiveAndEnabled()) return;
    const MinimapPlacement p = minimapPlacement(w, h);
    const ScreenRect disc{p.centreX - p.radius, p.centreY - p.radius, 2 * p.radius, 2 * p.radius};
    batch.ellipse(disc, Color{0.06f, 0.1f, 0.12f, 0.6f});
    batch.ellipse(disc, Color{1, 1, 1, 0.6f}, std::max(2.0f, p.radius * 0.03f));
    // Crosshairs through the centre; north (+Z) is up.
    batch.rect(ScreenRect{p.centreX - p.radius * 0.9f, p.centreY - 0.5f, p.radius * 1.8f, 1.0f}, Color{1, 1, 1, 0.18f});
    batch.rect(ScreenRect{p.centreX - 0.5f, p.centreY - p.radius * 0.9f, 1.0f, p.radius * 1.8f}, Color{1, 1, 1, 0.18f});
    GameObject* follow = map->follow.get();
    // With nothing to follow, the map is centred on the world's origin and the white dot at the
    // end is left out.
    const Vec3 centre = follow ? follow->transform().position() : Vec3(0.0f);
    // A radius of zero or less is replaced by 1, since the offsets are divided by it.
    const float worldRadius = map->worldRadius > 0.0f ? map->worldRadius : 1.0f;
    const float dot = std::max(5.0f, p.radius * 0.09f);
    for (const MinimapMarkerState& m : map->markers()) {
        if (!m.visible()) continue;
        GameObject* o = m.object.get();
        // Markers whose object is gone are skipped, and so is the followed object, which gets its
        // own dot below.
        if (!o || o == follow) continue;
        Vec3 d = o->transform().position() - centre;
        // Height is ignored: the map shows x and z, in units where 1 is the rim of the disc.
        Vec2 off(d.x, d.z);
        off /= worldRadius;
        float size = dot;
        if (glm::length(off) > 0.92f) {  // beyond the map: pinned to its rim, smaller
            // The direction is kept and the distance cut to 0.92. With a world radius of 50, a
            // marker 80 to the east has offset 1.6 and is drawn at 0.92. The length is known to
            // exceed 0.92 here, so normalizing cannot divide by zero.
            off = glm::normalize(off) * 0.92f;
            size *= 0.7f;
        }
        const float x = p.centreX + off.x * p.radius, y = p.centreY - off.y * p.radius;
        const ScreenRect r{x - size * 0.5f, y - size * 0.5f, size, size};
        const Color c{m.color.r, m.color.g, m.color.b, m.color.a * m.alpha};
        const std::string icon = lower(m.icon);
        if (icon.find("square") != std::string::npos || icon.find("box") != std::string::npos)
            batch.rect(r, c);
        else
            batch.ellipse(r, c);
    }
    if (follow) {
        // The followed object: a white dot with a nose where it faces.
        const Vec3 f = follow->transform().forward();
        Vec2 dir(f.x, f.z);
        // Facing straight up or down leaves almost no horizontal part. Normalizing that could
        // divide by zero, so the tiny vector is kept and the nose sits near the dot's centre.
        if (glm::length(dir) > 1e-4f) dir = glm::normalize(dir);
        const float s = dot * 1.3f;
        batch.ellipse(ScreenRect{p.centreX - s * 0.5f, p.centreY - s * 0.5f, s, s}, Color{1, 1, 1, 1});
        const float n = s * 0.5f;
        batch.ellipse(ScreenRect{p.centreX + dir.x * s * 0.8f - n * 0.5f, p.centreY - dir.y * s * 0.8f - n * 0.5f, n, n},
                      Color{1, 1, 1, 1});
    }
}

}  // namespace st::gl
