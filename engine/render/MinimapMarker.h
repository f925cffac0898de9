// Puts its object on the scene's minimap whenever it is enabled, so scene data adds markers by
// placing this component. Once the game removes the marker it stays off the map.
#pragma once

#include "engine/core/Fields.h"

#include <string>

namespace st {

class MinimapMarker : public Component {
    ST_COMPONENT(MinimapMarker)
public:
    std::string icon = "dot";
    Color color{1, 0, 0, 1};

    static void describe(Fields<MinimapMarker>& f) {
        f.field("icon", &MinimapMarker::icon);
        f.field("color", &MinimapMarker::color);
    }

    void onEnable() override;
    // The display removed this object's marker; the component no longer adds it.
    void markRemoved() { removed_ = true; }
    bool removed() const { return removed_; }

private:
    bool removed_ = false;
};

}  // namespace st
