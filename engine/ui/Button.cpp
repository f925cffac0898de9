/*
 * Checks, traces and passes on clicks, presses and releases to their bindings. pressed_ links the
 * last two: press() sets it, and release() or onDisable() clears it. Clicks do not touch it.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"

#include <utility>

namespace st {

void traceIgnoredUiEvent(World& world, const char* event, const std::string& path, const char* reason) {
    world.trace().emit("ui", Json{{"event", event}, {"object", path}, {"ignored", reason}});
}

bool Button::refuse(const char* event) {
    if (accepts()) return false;
    // The first cause that holds is named, so an inactive object that is also disabled is reported
    // as inactive.
    traceIgnoredUiEvent(world(), event, gameObject().path(),
                        !gameObject().activeInHierarchy() ? "inactive" : !enabled() ? "disabled" : "not interactable");
    return true;
}

bool Button::click() {
    if (!inWorld() || refuse("click")) return false;
    World& w = world();
    GameObject& self = gameObject();
    const std::string path = self.path();
    w.trace().emit("ui", Json{{"event", "click"}, {"object", path}});
    auto keep = self.shared_from_this();  // a handler may destroy the button
    invokeBindings(w, onClick, path);
    // Handlers may have aborted the frame or destroyed the object, so both are checked before the
    // tap.
    if (!w.frameAborted() && !self.destroyed()) w.tap(self);
    return true;
}

bool Button::press() {
    if (!inWorld() || refuse("press")) return false;
    const std::string path = gameObject().path();
    // Set before the handlers run, so an onDisable() during them sees the press and delivers its
    // release.
    pressed_ = true;
    world().trace().emit("ui", Json{{"event", "press"}, {"object", path}});
    invokeBindings(world(), onPress, path);
    return true;
}

bool Button::release() {
    if (!inWorld()) return false;
    // Cleared before delivery, so an onDisable() caused by a handler does not deliver the release
    // again.
    const bool wasPressed = std::exchange(pressed_, false);
    // A release after a press always lands, so a held control cannot stick when the button
    // stops being interactable under the finger.
    if (!wasPressed && refuse("release")) return false;
    deliverRelease();
    return true;
}

void Button::onDisable() {
    // The exchange comes first so the press is cleared even when nothing is delivered, as during a
    // scene unload.
    if (!std::exchange(pressed_, false) || !inWorld() || world().unloadingScene()) return;
    deliverRelease();
}

void Button::deliverRelease() {
    World& w = world();
    const std::string path = gameObject().path();
    w.trace().emit("ui", Json{{"event", "release"}, {"object", path}});
    invokeBindings(w, onRelease, path);
}

}  // namespace st
