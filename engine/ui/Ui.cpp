/*
 * Gives a world its user interface: one UISystem, added when the world has none yet, and the
 * component types entered in the world's own type registry. Calling it again adds no second system
 * but repeats the registrations.
 */
#include "engine/ui/Ui.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Reveal.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace st {

void installUi(World& world) {
    if (!world.system<UISystem>()) world.addSystem(std::make_unique<UISystem>());
    auto& types = world.types();
    types.add<Canvas>();
    types.add<RectTransform>();
    types.add<Button>();
    types.add<Slider>();
    types.add<Image>();
    types.add<Text>();
    types.add<Joystick>();
    types.add<RevealAfter>();
    types.add<FadeIn>();
}

}  // namespace st
