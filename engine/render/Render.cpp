/*
 * Prepares a world for rendering: it makes sure both systems are present, then registers the
 * component types.
 */
#include "engine/render/Render.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapDisplay.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderSystem.h"

namespace st {

void installRender(World& world) {
    // A render system already in the world is kept, along with the effects and displays it holds.
    // ParticleEffect::onEnable skips its registration when it finds no such system, so this must
    // run before effects are enabled.
    if (!world.system<RenderSystem>()) world.addSystem(std::make_unique<RenderSystem>());
    if (!world.system<CameraSystem>()) world.addSystem(std::make_unique<CameraSystem>());
    auto& types = world.types();
    types.add<ParticleEffect>();
    types.add<Light>();
    types.add<LineRenderer>();
    types.add<Camera>();
    types.add<PostProcessProfile>();
    types.add<MeshRenderer>();
    types.add<MinimapDisplay>();
    types.add<MinimapMarker>();
    types.add<RenderEnvironment>();
}

}  // namespace st
