// The content check's rule for the UI: every binding of a button (click, press, release) and of a
// slider (value changed) names a target that is there and a handler that something on it has.
#include "game/content/CheckContext.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace st::game::check {

namespace {

void checkBindings(const GameObject& o, const std::string& source, const std::vector<UiBinding>& bindings,
                   const Context& cx) {
    for (const UiBinding& b : bindings) {
        const std::string what = source + " → " + (b.component.empty() ? "" : b.component + ".") + b.handler;
        const GameObject* target = b.target.get();
        if (!target) {
            cx.problem(o, what + ": the target is empty");
            continue;
        }
        bool handled = false;
        bool componentThere = b.component.empty();
        for (const auto& c : target->components()) {
            if (!b.component.empty() && c->typeInfo().name != b.component) continue;
            componentThere = true;
            handled = handled || c->typeInfo().handler(b.handler);
        }
        if (!componentThere)
            cx.problem(o, what + ": " + target->path() + " has no " + b.component);
        else if (!handled)
            cx.problem(o, what + ": nothing on " + target->path() + " has a handler \"" + b.handler + "\"");
    }
}

}  // namespace

void checkUiBindings(const GameObject& o, const Context& cx) {
    if (const auto* b = o.getComponent<Button>()) {
        checkBindings(o, "Button.onClick", b->onClick, cx);
        checkBindings(o, "Button.onPress", b->onPress, cx);
        checkBindings(o, "Button.onRelease", b->onRelease, cx);
    }
    if (const auto* s = o.getComponent<Slider>()) checkBindings(o, "Slider.onValueChanged", s->onValueChanged, cx);
}

}  // namespace st::game::check
