// Keeps the scene's live particle effects and minimap displays, and ages them once a frame with
// the scaled frame time (they stand still while the game is paused).
#pragma once

#include "engine/core/System.h"

#include <cstdint>
#include <vector>

namespace st {

class ParticleEffect;
class MinimapDisplay;

class RenderSystem : public System {
public:
    void animate(World& world, float dt) override;

    void add(ParticleEffect& p);
    void remove(ParticleEffect& p);
    const std::vector<ParticleEffect*>& particles() const { return particles_; }

    void add(MinimapDisplay& d);
    void remove(MinimapDisplay& d);
    // The display markers go to: the most recently enabled one; null when none is live.
    MinimapDisplay* minimap() const;

private:
    std::vector<ParticleEffect*> particles_;
    std::vector<MinimapDisplay*> displays_;  // in order of enabling
};

}  // namespace st
