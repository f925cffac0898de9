#include "engine/render/gl/StreetLights.h"

#include <algorithm>
#include <cmath>

namespace st::gl {

void addStreetLight(FrameScene& scene, const Vec3& head, float strength) {
    if (strength <= 0.0f || !scene.view.hasCamera) return;
    const Vec3 warm(1.0f, 0.8f, 0.5f);
    const float halo = 0.55f * strength;
    scene.glowParticles.push_back(Billboard{head, 1.8f, Color{warm.x * halo, warm.y * halo, warm.z * halo, 1}});
    const Vec3 foot(head.x, 0.2f, head.z);  // just above the kerbs, under every figure and car
    const float away = glm::distance(foot, scene.view.position);
    // Too close to the camera a pool would fill the screen (and cost the most): it fades out.
    float clear = std::max(std::clamp((away - kLampPoolReach * (2.0f / 3.0f)) / (kLampPoolReach / 3.0f), 0.0f, 1.0f),
                           1.0f - std::clamp((away - kLampPoolNear) / 8.0f, 0.0f, 1.0f));
    if (scene.fog && scene.fogEnd > scene.fogStart) {  // as the fog takes the street under it
        const float f = std::clamp((away - scene.fogStart) / (scene.fogEnd - scene.fogStart), 0.0f, 1.0f);
        clear = std::max(clear, 0.92f * f * f * (3.0f - 2.0f * f));
    }
    const float middle = 0.36f * strength * (1.0f - clear);
    if (middle <= 0.01f) return;
    // Rings from the middle out: the light eases off towards the rim.
    constexpr int kSides = 10;
    constexpr float kRings[3] = {0.0f, 0.55f, 1.0f}, kShare[3] = {1.0f, 0.55f, 0.0f};
    auto at = [&](int ring, int side) {
        const float a = 6.2831853f * static_cast<float>(side) / static_cast<float>(kSides), r = kRings[ring] * kLampPoolRadius;
        return LineVertex{foot + Vec3(std::cos(a) * r, 0.0f, std::sin(a) * r), Color{warm.x, warm.y, warm.z, middle * kShare[ring]}};
    };
    for (int k = 0; k < kSides; ++k) {
        scene.lineTriangles.push_back(at(0, 0));
        scene.lineTriangles.push_back(at(1, k));
        scene.lineTriangles.push_back(at(1, k + 1));
        const LineVertex a = at(1, k), b = at(1, k + 1), c = at(2, k + 1), d = at(2, k);
        for (const LineVertex& v : {a, d, c, a, c, b}) scene.lineTriangles.push_back(v);
    }
    ++scene.lightPools;
}

}  // namespace st::gl
