#include "engine/render/gl/StreetLights.h"

#include <algorithm>

namespace st::gl {

void addStreetLight(FrameScene& scene, const Vec3& head, float strength) {
    if (strength <= 0.0f || !scene.view.hasCamera) return;
    const Vec3 foot(head.x, 0.2f, head.z);  // just above the kerbs, under every figure and car
    const Vec3 toFoot = foot - scene.view.position;
    // Behind the camera, or where the fog has all but swallowed it.
    if (glm::dot(toFoot, scene.view.forward) < -kLampPoolRadius) return;
    if (scene.fog && glm::length(toFoot) > scene.fogEnd + kLampPoolRadius) return;
    const Vec3 warm(1.0f, 0.8f, 0.5f);
    scene.glowParticles.push_back(Billboard{head, 1.8f, Color{warm.x * 0.55f * strength, warm.y * 0.55f * strength, warm.z * 0.55f * strength, 1}});
    scene.lightPools.push_back(Billboard{foot, 2.0f * kLampPoolRadius, Color{warm.x, warm.y, warm.z, 0.32f * strength}});
}

}  // namespace st::gl
