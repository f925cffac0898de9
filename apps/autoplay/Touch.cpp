/*
 * Turns a control into pointer events: the calls that take a path look the object up anew, and a
 * press lands inside its rectangle on the current screen. Separate finger numbers keep a tap, the
 * stick and a hold apart. The flags stickHeld_ and held_ remember which fingers are down, so stick
 * is ended by letGo and hold by release, and either may be called again without sending a second
 * Up.
 */
#include "apps/autoplay/Touch.h"

#include "engine/core/World.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace st::autoplay {

namespace {

Vec2 screenSize(World& world) {
    const auto* ui = world.system<UISystem>();
    return ui ? ui->screenSize() : Vec2(1280.0f, 720.0f);
}

}  // namespace

GameObject* Touch::control(const std::string& path) const {
    GameObject* o = world_.find(path);
    if (!o || !o->activeInHierarchy()) return nullptr;
    const Vec2 screen = screenSize(world_);
    return screenRect(*o, screen.x, screen.y) ? o : nullptr;
}

bool Touch::tap(const std::string& path) {
    GameObject* o = world_.find(path);
    return o && tap(*o);
}

bool Touch::tap(GameObject& control) {
    const Vec2 screen = screenSize(world_);
    const auto rect = screenRect(control, screen.x, screen.y);
    if (!rect || !control.activeInHierarchy()) return false;
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Tap, {}, rect->centre(), kTapFinger});
    return true;
}

bool Touch::stick(const std::string& path, Vec2 deflection) {
    GameObject* o = world_.find(path);
    const Vec2 screen = screenSize(world_);
    const auto rect = o && o->activeInHierarchy() ? screenRect(*o, screen.x, screen.y) : std::nullopt;
    if (!rect) {
        letGo();
        return false;
    }
    // A deflection longer than 1 is cut to the unit circle, so (1, 1) becomes about (0.71, 0.71);
    // a zero vector never reaches normalize.
    if (glm::length(deflection) > 1.0f) deflection = glm::normalize(deflection);
    const auto* pad = o->getComponent<Joystick>();
    // On a control 200 pixels wide with a handleRange of 0.5, full right is 200 * 0.5 * 0.5 = 50
    // pixels from the centre.
    const float range = pad && pad->handleRange > 0.0f ? std::min(pad->handleRange, 1.0f) : 1.0f;
    // Screen y grows downwards; the stick's up is positive.
    const Vec2 at = rect->centre() + Vec2(deflection.x * rect->width, -deflection.y * rect->height) * (0.5f * range);
    // The stick lets go by itself when it switches off or its scene goes: the finger comes back.
    if (stickHeld_ && pad && !pad->held()) letGo();
    if (!stickHeld_) world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Down, {}, rect->centre(), kStickFinger});
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Move, {}, at, kStickFinger});
    stickHeld_ = true;
    return true;
}

bool Touch::hold(const std::string& path) {
    GameObject* o = world_.find(path);
    const Vec2 screen = screenSize(world_);
    const auto rect = o && o->activeInHierarchy() ? screenRect(*o, screen.x, screen.y) : std::nullopt;
    if (!rect) return false;
    // An earlier hold is lifted before heldAt_ changes, because release sends its Up to that
    // place.
    release();
    heldAt_ = rect->centre();
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Down, {}, heldAt_, kHoldFinger});
    held_ = true;
    return true;
}

void Touch::release() {
    if (!held_) return;
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Up, {}, heldAt_, kHoldFinger});
    held_ = false;
}

void Touch::letGo() {
    if (!stickHeld_) return;
    world_.input().pushPointer(PointerEvent{PointerEvent::Kind::Up, {}, Vec2(0.0f), kStickFinger});
    stickHeld_ = false;
}

}  // namespace st::autoplay
