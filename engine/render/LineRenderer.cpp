/*
 * Reads and writes the point list by index and converts it to world space when the points are
 * local.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace st {

void LineRenderer::setPosition(int i, const Vec3& p) {
    if (i < 0) return;
    // Setting index 4 in a list of 2 grows it to 5, with points 2 and 3 at the origin.
    if (static_cast<size_t>(i) >= positions.size()) positions.resize(static_cast<size_t>(i) + 1, Vec3(0.0f));
    positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::position(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= positions.size()) return Vec3(0.0f);
    return positions[static_cast<size_t>(i)];
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace || !hasOwner()) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (const Vec3& p : positions) out.push_back(transform().transformPoint(p));
    return out;
}

}  // namespace st
