// The minimap overlay: one marker per tracked object, drawn around the `follow` object (usually
// the player). The game asks it to remove an object's marker, at once or fading out over
// `fadeSeconds`; each removal goes to the trace as "minimap-remove" {"object", "immediate"}.
#pragma once

#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace st {

struct MinimapMarkerState {
    ObjectLink object;
    std::string icon;
    Color color{1, 1, 1, 1};
    float alpha = 1.0f;     // 1 while tracked, falling to 0 during a fade-out
    bool fading = false;
    // Drawn: the tracked object is active (markers of inactive objects are hidden, not removed).
    bool visible() const { return object.activeInHierarchy() && alpha > 0.0f; }
};

class MinimapDisplay : public Component {
    ST_COMPONENT(MinimapDisplay)
public:
    ObjectLink follow;            // the centre of the map
    float worldRadius = 60.0f;    // metres from the centre to the map's edge
    float cameraHeight = 100.0f;  // height of the map's overhead view
    float fadeSeconds = 0.5f;     // a non-immediate removal fades over this long

    static void describe(Fields<MinimapDisplay>& f) {
        f.field("follow", &MinimapDisplay::follow);
        f.field("worldRadius", &MinimapDisplay::worldRadius);
        f.field("cameraHeight", &MinimapDisplay::cameraHeight);
        f.field("fadeSeconds", &MinimapDisplay::fadeSeconds);
    }

    // Adds a marker for the object, or refreshes (and revives) the one it has.
    void track(GameObject& object, const std::string& icon, const Color& color = Color{});
    // Removes the object's marker: at once, or by a fade-out. Nothing happens when the object has
    // no marker or its marker is already fading out (an immediate removal still ends a fade).
    void removeMarker(GameObject& object, bool immediate);
    bool hasMarker(const GameObject& object) const;
    const MinimapMarkerState* marker(const GameObject& object) const;
    // Live markers, in the order they were added; those of destroyed objects are dropped.
    const std::vector<MinimapMarkerState>& markers() const { return markers_; }

    // Fades markers by the scaled frame time; the render system calls it once a frame.
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    void traceRemoval(const GameObject& object, bool immediate);
    std::vector<MinimapMarkerState> markers_;
};

// The scene's live minimap display, or null.
MinimapDisplay* minimapDisplay(World& world);
// Asks the scene's minimap display to remove the object's marker; nothing without a display.
void removeMinimapMarker(GameObject& object, bool immediate);

}  // namespace st
