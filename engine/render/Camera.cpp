/*
 * Turns screen points into world rays, and joins or leaves the world's CameraSystem as the camera
 * is enabled or disabled.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/CameraSystem.h"

#include <cmath>

namespace st {

Ray Camera::screenPointToRay(const Vec2& screen, float width, float height) const {
    // A size of zero or less counts as 1, which keeps the divisions below finite.
    const float w = width > 0.0f ? width : 1.0f;
    const float h = height > 0.0f ? height : 1.0f;
    // Normalised device coordinates, y up.
    const float nx = 2.0f * screen.x / w - 1.0f;
    const float ny = 1.0f - 2.0f * screen.y / h;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 local = glm::normalize(Vec3(nx * tanHalf * (w / h), ny * tanHalf, 1.0f));
    const Transform& t = transform();
    Ray r;
    r.direction = glm::normalize(t.rotation() * local);
    // Dividing by local.z puts the origin on the near plane for off-centre points too: nearClip
    // 0.3 with local.z 0.5 starts the ray 0.6 along its direction.
    r.origin = t.position() + r.direction * (nearClip / local.z);
    return r;
}

void Camera::onEnable() {
    if (auto* s = world().system<CameraSystem>()) s->add(*this);
}

void Camera::onDisable() {
    if (auto* s = world().system<CameraSystem>()) s->remove(*this);
}

}  // namespace st
