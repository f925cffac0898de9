// A terrain height grid that Bullet reads in place: `columns` samples along x, `rows` along z,
// heights[row * columns + column] in the array's own units, times `heightScale` for metres.
// The object's origin is the grid's corner (column 0, row 0) at height 0. The owner keeps the
// array alive and unmoved while the collider is enabled; after editing a block of it, call
// heightsChanged so that bodies resting over the block wake up. minHeight and maxHeight (array
// units) must bracket every height the array will ever hold.
#pragma once

#include "engine/physics/Collider.h"

namespace st {

struct HeightfieldGrid {
    const float* heights = nullptr;
    int columns = 0;
    int rows = 0;
    float cellSizeX = 1.0f;  // metres between columns
    float cellSizeZ = 1.0f;  // metres between rows
    float heightScale = 1.0f;
    float minHeight = 0.0f;
    float maxHeight = 1.0f;
};

class HeightfieldCollider : public Collider {
    ST_COMPONENT(HeightfieldCollider)
public:
    const HeightfieldGrid& grid() const { return grid_; }
    // Points the collider at a height array (rebuilt before the next step or query).
    void setGrid(const HeightfieldGrid& grid);
    // The block of samples [column0, column0 + columnCount) × [row0, row0 + rowCount) was edited.
    void heightsChanged(int column0, int row0, int columnCount, int rowCount);
    // Height in metres of the surface at world x, z (bilinear over the cell), 0 outside the grid.
    float sampleHeight(float worldX, float worldZ) const;

    ShapePtr createShape(const Vec3& scale) const override;
    Vec3 shapeOffset(const Vec3& scale) const override;

    static void describe(Fields<HeightfieldCollider>& f) { f.base<Collider>(); }

private:
    HeightfieldGrid grid_;
};

}  // namespace st
