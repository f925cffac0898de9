// A perspective camera. The view comes from the camera system's choice among the cameras that
// are enabled on active objects (see CameraSystem.h).
#pragma once

#include "engine/core/Fields.h"

#include <cstdint>

namespace st {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
    ST_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Among live cameras the highest depth wins; equal depths go to the most recently enabled.
    float depth = 0.0f;
    Color background{0.45f, 0.6f, 0.8f, 1.0f};

    static void describe(Fields<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView);
        f.field("nearClip", &Camera::nearClip);
        f.field("farClip", &Camera::farClip);
        f.field("depth", &Camera::depth);
        f.field("background", &Camera::background);
    }

    // The ray from the camera through a screen point (pixels, origin top left, y down) of a
    // screen `width` × `height`; it starts on the near plane.
    Ray screenPointToRay(const Vec2& screen, float width, float height) const;
    // When this camera last became live (a rising count); 0 while it is not live.
    uint64_t enableOrder() const { return enableOrder_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class CameraSystem;
    uint64_t enableOrder_ = 0;
};

}  // namespace st
