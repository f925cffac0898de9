// The 32 named layers objects sit on, and which layers meet which in physics.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace st {

class LayerTable {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    LayerTable();
    const std::string& name(int layer) const;
    void setName(int layer, std::string name);
    // -1 when no layer has that name.
    int layer(std::string_view name) const;
    // Mask of the named layers; unknown names are left out.
    uint32_t mask(std::initializer_list<std::string_view> names) const;

    // Collision matrix: by default every layer meets every layer.
    bool collides(int a, int b) const;
    void setCollides(int a, int b, bool collide);
    uint32_t collisionMask(int layer) const { return matrix_[static_cast<size_t>(layer & 31)]; }

    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t kDefaultRaycastMask = ~(1u << kIgnoreRaycast);

private:
    std::array<std::string, kCount> names_;
    std::array<uint32_t, kCount> matrix_;
};

// Layers named in scene data (a collider's `senses`); the scene loader checks each name against
// the project's layers. `given` tells an empty list apart from none at all.
struct LayerNames {
    std::vector<std::string> names;
    bool given = false;
    bool operator==(const LayerNames&) const = default;
};

}  // namespace st
