/*
 * Works out where widgets lie on the screen and in what order they are drawn. Boxes are computed
 * in canvas units, starting from a root canvas that fills the screen and narrowing at each child,
 * and toScreen turns them into pixels. screenRect climbs from one widget to its root, while
 * uiElements starts at the sorted roots and descends through collect.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Reveal.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace st {

namespace {

struct Frame {
    UiBox box;
    float scale = 1.0f;
};

// Looks at ancestors only: a canvas on the object itself doesn't count, which is how a root canvas
// is told from a nested one.
bool underCanvas(const GameObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return true;
    return false;
}

UiBox childBox(const GameObject& o, const UiBox& parent) {
    const auto* rt = o.getComponent<RectTransform>();
    return rt ? rt->place(parent) : parent;
}

// The canvas-space frame of an object: the root canvas fills the screen.
std::optional<Frame> frameOf(const GameObject& o, float w, float h) {
    const auto* canvas = o.getComponent<Canvas>();
    if (canvas && !underCanvas(o)) {
        Frame f;
        f.scale = canvas->scaleFor(w, h);
        // At scale 2 a 1920 by 1080 screen is a box of 960 by 540 canvas units.
        f.box.size = Vec2(w, h) / f.scale;
        return f;
    }
    const Transform* p = o.transform().parent();
    if (!p) return std::nullopt;
    // Recurses up to the root canvas, then places one box per level on the way back.
    auto parent = frameOf(p->gameObject(), w, h);
    if (!parent) return std::nullopt;
    parent->box = childBox(o, parent->box);
    return parent;
}

ScreenRect toScreen(const Frame& f, float screenHeight) {
    ScreenRect r;
    r.x = f.box.min.x * f.scale;
    r.width = f.box.size.x * f.scale;
    r.height = f.box.size.y * f.scale;
    // Canvas y runs upwards and screen y downwards. On a 1080 pixel screen at scale 2, a box with
    // min.y 100 and height 50 has its top at 1080 - 150 * 2 = 780.
    r.y = screenHeight - (f.box.min.y + f.box.size.y) * f.scale;
    return r;
}

void collect(GameObject& o, const Frame& f, float screenHeight, std::vector<UiElement>& out) {
    out.push_back(UiElement{&o, toScreen(f, screenHeight)});
    for (Transform* c : o.transform().children()) {
        GameObject& child = c->gameObject();
        // Skipping a child here drops its whole subtree, as does an unrevealed RevealAfter below.
        if (!child.activeInHierarchy()) continue;
        if (const auto* wait = child.getComponent<RevealAfter>(); wait && !wait->revealed()) continue;
        collect(child, Frame{childBox(child, f.box), f.scale}, screenHeight, out);
    }
}

}  // namespace

std::optional<ScreenRect> screenRect(const GameObject& widget, float screenWidth, float screenHeight) {
    auto f = frameOf(widget, screenWidth, screenHeight);
    if (!f) return std::nullopt;
    return toScreen(*f, screenHeight);
}

std::vector<UiElement> uiElements(World& world, float screenWidth, float screenHeight) {
    std::vector<Canvas*> roots;
    const UISystem* ui = world.system<UISystem>();
    for (Canvas* c : ui ? ui->canvases() : world.findAllOfType<Canvas>())
        if (c->isActiveAndEnabled() && !underCanvas(c->gameObject())) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiElement> out;
    for (Canvas* c : roots) {
        Frame f;
        f.scale = c->scaleFor(screenWidth, screenHeight);
        f.box.size = Vec2(screenWidth, screenHeight) / f.scale;
        collect(c->gameObject(), f, screenHeight, out);
    }
    return out;
}

}  // namespace st
