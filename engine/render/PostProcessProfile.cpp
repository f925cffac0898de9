/*
 * Setting the vignette to its present value does nothing; outside a world a change goes untraced.
 */
#include "engine/render/PostProcessProfile.h"

#include "engine/core/World.h"

namespace st {

void PostProcessProfile::setVignette(bool on) {
    if (on == vignette_) return;
    vignette_ = on;
    if (inWorld()) world().trace().emit("vignette", Json{{"object", gameObject().path()}, {"value", on}});
}

}  // namespace st
