#include "engine/render/SwitchTrace.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace st {

void SwitchTraced::onEnable() {
    if (everOn_) world().trace().emit(switchTraceType(), Json{{"object", gameObject().path()}, {"on", true}});
    everOn_ = true;
}

void SwitchTraced::onDisable() {
    // Still enabled on a still active object: the component or its object is being destroyed.
    if (enabled() && gameObject().activeInHierarchy()) return;
    world().trace().emit(switchTraceType(), Json{{"object", gameObject().path()}, {"on", false}});
}

}  // namespace st
