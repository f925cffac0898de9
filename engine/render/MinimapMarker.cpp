/*
 * Enabling registers the object with the world's minimap display, if there is one.
 */
#include "engine/render/MinimapMarker.h"

#include "engine/render/MinimapDisplay.h"

namespace st {

void MinimapMarker::onEnable() {
    if (removed_) return;
    if (MinimapDisplay* d = minimapDisplay(world())) d->track(gameObject(), icon, color);
}

}  // namespace st
