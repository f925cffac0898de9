/*
 * Maps layer numbers to names and back, and keeps one 32-bit row per layer in which bit b tells
 * whether it meets layer b.
 */
#include "engine/core/Layers.h"

namespace st {

LayerTable::LayerTable() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    matrix_.fill(kAllLayers);
}

const std::string& LayerTable::name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[static_cast<size_t>(layer)] : none;
}

void LayerTable::setName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names_[static_cast<size_t>(layer)] = std::move(name);
}

int LayerTable::layer(std::string_view name) const {
    // Unnamed layers, such as 3 at the start, hold empty strings, so an empty name would otherwise
    // match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

uint32_t LayerTable::mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    // With the starting names, Water and UI set bits 4 and 5, giving 0x30.
    for (auto n : names)
        if (int l = layer(n); l >= 0) m |= 1u << l;
    return m;
}

bool LayerTable::collides(int a, int b) const { return (matrix_[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }

void LayerTable::setCollides(int a, int b, bool collide) {
    // Writes both rows, so collides(a, b) and collides(b, a) agree.
    auto set = [&](int x, int y) {
        auto& row = matrix_[static_cast<size_t>(x & 31)];
        if (collide)
            row |= 1u << (y & 31);
        else
            row &= ~(1u << (y & 31));
    };
    set(a, b);
    set(b, a);
}

}  // namespace st
