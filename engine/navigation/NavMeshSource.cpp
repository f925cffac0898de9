/*
 * Turns one scene object into navigation input. The shape is the source's own box or the object's
 * first usable collider, placed by the object's matrix and added to the geometry the caller passes
 * in. Enabling or disabling a source only notifies the NavigationSystem, which decides whether to
 * gather the input again.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/core/World.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/MeshCollider.h"

namespace st {

namespace {

Vec3 place(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

// The centre offset is added before the matrix, so it turns and scales with the object. Seven
// indices give two triangles; the left-over index is dropped.
void appendMesh(NavInputGeometry& g, const Mat4& m, const MeshCollider& mesh, bool obstacle) {
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    const Vec3 offset = mesh.center();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        const int n = static_cast<int>(v.size());
        // A triangle with an index outside the vertex array is skipped whole; the others still
        // count.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        g.addTriangle(place(m, v[a] + offset), place(m, v[b] + offset), place(m, v[c] + offset), obstacle);
    }
}

void appendHeightfield(NavInputGeometry& g, const Mat4& m, const HeightfieldCollider& hf, bool obstacle) {
    const HeightfieldGrid& grid = hf.grid();
    if (!grid.heights || grid.columns < 2 || grid.rows < 2) return;
    const Vec3 offset = hf.center();
    auto at = [&](int col, int row) {
        const float h = grid.heights[static_cast<size_t>(row) * grid.columns + col] * grid.heightScale;
        return place(m, offset + Vec3(col * grid.cellSizeX, h, row * grid.cellSizeZ));
    };
    // A grid of 3 by 3 heights has 2 by 2 cells, hence 8 triangles. Stopping one short keeps col +
    // 1 and row + 1 inside the grid.
    for (int row = 0; row + 1 < grid.rows; ++row)
        for (int col = 0; col + 1 < grid.columns; ++col) {
            // Wound so that the faces look up.
            g.addTriangle(at(col, row), at(col, row + 1), at(col + 1, row), obstacle);
            g.addTriangle(at(col, row + 1), at(col + 1, row + 1), at(col + 1, row), obstacle);
        }
}

}  // namespace

bool NavMeshSource::appendTo(NavInputGeometry& geometry) const {
    const Mat4& m = transform().localToWorldMatrix();
    if (!useCollider) {
        geometry.addBox(m, center, size, obstacle);
        return true;
    }
    const GameObject& o = gameObject();
    // The first enabled collider wins in the order box, mesh, heightfield, so a disabled box lets
    // the mesh be used.
    if (auto* box = o.getComponent<BoxCollider>(); box && box->enabled()) {
        geometry.addBox(m, box->center(), box->size(), obstacle);
        return true;
    }
    if (auto* mesh = o.getComponent<MeshCollider>(); mesh && mesh->enabled()) {
        appendMesh(geometry, m, *mesh, obstacle);
        return true;
    }
    if (auto* hf = o.getComponent<HeightfieldCollider>(); hf && hf->enabled()) {
        appendHeightfield(geometry, m, *hf, obstacle);
        return true;
    }
    return false;
}

void NavMeshSource::onEnable() {
    if (auto* nav = world().system<NavigationSystem>()) nav->sourcesChanged();
}

void NavMeshSource::onDisable() {
    if (auto* nav = world().system<NavigationSystem>()) nav->sourcesChanged();
}

}  // namespace st
