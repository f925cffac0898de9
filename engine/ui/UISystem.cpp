/*
 * Takes the frame's key events and then its pointer events to the widgets. An event with a target
 * path goes to scripted(), which finds the object by path; a device event goes through hitTest,
 * and a down that meets a willing handler leaves a Hold under its pointer id, which move and up
 * then look for. Bindings run in the middle of this and may leave the scene, so holds keep links
 * instead of raw pointers and frameAborted() is checked between steps.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace st {

namespace {

const char* kindName(PointerEvent::Kind k) {
    switch (k) {
        case PointerEvent::Kind::Tap: return "tap";
        case PointerEvent::Kind::Click: return "click";
        case PointerEvent::Kind::Press: return "press";
        case PointerEvent::Kind::Release: return "release";
        case PointerEvent::Kind::Down: return "down";
        case PointerEvent::Kind::Up: return "up";
        case PointerEvent::Kind::Move: return "move";
    }
    return "?";
}

bool handles(const GameObject& o) {
    auto live = [](const Component* c) { return c && c->isActiveAndEnabled(); };
    return live(o.getComponent<Button>()) || live(o.getComponent<Slider>()) || live(o.getComponent<Joystick>());
}

// A live button, slider or joystick takes the pointer by itself, without a picture or label as
// raycast target.
bool takesPointer(const GameObject& o) {
    if (handles(o)) return true;
    const auto* image = o.getComponent<Image>();
    if (image && image->isActiveAndEnabled() && image->raycastTarget) return true;
    const auto* text = o.getComponent<Text>();
    return text && text->isActiveAndEnabled() && text->raycastTarget;
}

// The object at a path even when inactive, to say why it did not answer.
GameObject* findAnyAt(World& world, const std::string& path) {
    if (GameObject* o = world.find(path)) return o;
    const std::string bare = path.size() > 1 && path.front() == '/' ? path.substr(1) : path;
    for (GameObject* o : world.liveObjects()) {
        const std::string p = o->path();
        // A path without a leading slash also matches the tail of a full path: "Panel/Play" finds
        // "Menu/Panel/Play". The added "/" keeps "lay" from matching "Play".
        if (p == bare || (path.front() != '/' && p.size() > bare.size() && p.ends_with("/" + bare))) return o;
    }
    return nullptr;
}

// Where the pointer lies within a widget's rectangle, -1..1 from its centre, y up.
Vec2 offsetIn(const ScreenRect& r, const Vec2& screen) {
    // The lower bound on the half size avoids dividing by zero for an empty rectangle.
    const Vec2 half(std::max(r.width * 0.5f, 1e-3f), std::max(r.height * 0.5f, 1e-3f));
    const Vec2 d = (screen - r.centre()) / half;
    // Screen y grows downwards, hence the sign change. In a rectangle 100 wide centred at x = 200,
    // a pointer at 225 gives 0.5.
    return Vec2(d.x, -d.y);
}

}  // namespace

void UISystem::addCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UISystem::removeCanvas(Canvas& c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end()); }

void UISystem::sceneUnloading(World&) {
    // Held sticks are released before their holds go, so that the input axes return to 0; held
    // buttons get no release here.
    for (const Hold& h : holds_)
        if (Joystick* j = h.joystick.get()) j->release();
    holds_.clear();
    keys_.clear();
}

void UISystem::pointerEvents(World& world) {
    keys_.route(world, screen_.x, screen_.y);
    for (const PointerEvent& e : world.input().takePointerEvents()) {
        if (world.frameAborted()) return;  // the rest belonged to the scene being left
        handle(world, e);
    }
}

void UISystem::handle(World& world, const PointerEvent& e) {
    if (!e.targetPath.empty()) {
        scripted(world, e);
        return;
    }
    switch (e.kind) {
        case PointerEvent::Kind::Down:
        case PointerEvent::Kind::Press:
            down(world, e);
            break;
        case PointerEvent::Kind::Move:
            move(e);
            break;
        case PointerEvent::Kind::Up:
        case PointerEvent::Kind::Release:
            up(world, e);
            break;
        case PointerEvent::Kind::Tap:
        case PointerEvent::Kind::Click:
            // A device tap is a down and an up at the same point; the up is skipped when the press
            // ended the frame.
            down(world, e);
            if (!world.frameAborted()) up(world, e);
            break;
    }
}

// Scripted events skip hitTest and leave no hold, so a button covered by another widget can still
// be worked by its path.
void UISystem::scripted(World& world, const PointerEvent& e) {
    const char* kind = kindName(e.kind);
    GameObject* o = world.find(e.targetPath);
    if (!o) {
        const bool exists = findAnyAt(world, e.targetPath) != nullptr;
        traceIgnoredUiEvent(world, kind, e.targetPath, exists ? "inactive" : "not found");
        // Only a path that matches no object at all earns a warning with its script line; an
        // inactive object is just traced as ignored.
        if (!exists && e.scriptLine > 0)
            world.trace().emit("input", Json{{"line", e.scriptLine},
                                             {"warning", std::string(kind) + " " + e.targetPath + ": no object at that path"}});
        return;
    }
    Button* button = o->getComponent<Button>();
    switch (e.kind) {
        case PointerEvent::Kind::Tap:
            if (button) {
                button->click();
            } else {
                world.trace().emit("tap", Json{{"object", o->path()}});
                world.tap(*o);
            }
            return;
        case PointerEvent::Kind::Click:
        case PointerEvent::Kind::Press:
        case PointerEvent::Kind::Down:
        case PointerEvent::Kind::Release:
        case PointerEvent::Kind::Up:
            if (!button) {
                traceIgnoredUiEvent(world, kind, o->path(), "no button");
                return;
            }
            if (e.kind == PointerEvent::Kind::Click) button->click();
            else if (e.kind == PointerEvent::Kind::Press || e.kind == PointerEvent::Kind::Down) button->press();
            else button->release();
            return;
        case PointerEvent::Kind::Move:
            return;
    }
}

UISystem::Hit UISystem::hitTest(World& world, const Vec2& screen) const {
    Hit hit;
    const std::vector<UiElement> elements = uiElements(world, screen_.x, screen_.y);
    // The list runs from bottom to top, so it is walked backwards and the first widget that takes
    // the pointer ends the search, whether or not anything handles it.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->rect.contains(screen) || !takesPointer(*it->object)) continue;
        hit.widget = it->object;
        break;
    }
    // Climbs from the widget to the nearest handler, so a label inside a button leads to that
    // button. The canvas object is itself checked before the climb stops there.
    for (GameObject* o = hit.widget; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (handles(*o)) {
            hit.handler = o;
            break;
        }
        if (o->getComponent<Canvas>()) break;
    }
    return hit;
}

void UISystem::steer(const Hold& h, const Vec2& screen) const {
    Component* c = h.joystick.get();
    if (!c) c = h.slider.get();
    if (!c) return;
    auto rect = screenRect(c->gameObject(), screen_.x, screen_.y);
    if (!rect) return;
    const Vec2 off = offsetIn(*rect, screen);
    if (Joystick* j = h.joystick.get()) {
        // With a range of 0.5, an offset of 0.25 becomes a deflection of 0.5. A range of 0 or less
        // counts as 1, which also avoids dividing by zero.
        const float range = j->handleRange > 0.0f ? j->handleRange : 1.0f;
        j->drag(off / range);
    } else if (Slider* s = h.slider.get(); s && s->accepts()) {
        // Maps -1..1 to 0..1, so the centre gives 0.5; setNormalizedValue clamps a pointer dragged
        // past either end.
        s->setNormalizedValue((off.x + 1.0f) * 0.5f);
    }
}

void UISystem::down(World& world, const PointerEvent& e) {
    // A pointer id has at most one hold, so one left by an earlier down is dropped before the new
    // one is made.
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId == e.pointerId; }),
                 holds_.end());
    const Hit hit = hitTest(world, e.screen);
    if (!hit.widget) {
        if (sceneTapHandler) sceneTapHandler(world, e.screen);
        return;
    }
    if (!hit.handler) return;  // a picture or label over the scene swallows the pointer
    Hold h{e.pointerId, {}, {}, {}};
    if (Button* b = hit.handler->getComponent<Button>(); b && b->isActiveAndEnabled()) {
        // A refused press leaves no hold, so the later up of this pointer neither releases nor
        // clicks.
        if (!b->press()) return;
        h.button.set(b);
    } else if (Joystick* j = hit.handler->getComponent<Joystick>(); j && j->isActiveAndEnabled()) {
        h.joystick.set(j);
    } else if (Slider* s = hit.handler->getComponent<Slider>(); s && s->accepts()) {
        h.slider.set(s);
    } else {
        return;
    }
    holds_.push_back(h);
    // Steering at once makes a stick or slider answer the touch itself, before any move. For a
    // button both links are empty and steer returns early.
    steer(h, e.screen);
}

void UISystem::move(const PointerEvent& e) {
    for (const Hold& h : holds_)
        if (h.pointerId == e.pointerId) steer(h, e.screen);
}

void UISystem::up(World& world, const PointerEvent& e) {
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId == e.pointerId; });
    if (it == holds_.end()) return;
    // The hold is copied and erased before any handler runs, because a binding that changes holds_
    // would make the iterator invalid.
    const Hold h = *it;
    holds_.erase(it);
    if (Joystick* j = h.joystick.get()) j->release();
    // The position of the up sets the slider's final value, even when no move came before it.
    if (Slider* s = h.slider.get(); s && s->accepts()) steer(h, e.screen);
    if (Button* b = h.button.get()) {
        if (!b->release() || world.frameAborted()) return;
        // Still over the same button: that makes a click.
        if (h.button.get() == b && hitTest(world, e.screen).handler == &b->gameObject()) b->click();
    }
}

}  // namespace st
