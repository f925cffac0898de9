// Digs craters into the terrain of its own object: DestroyTerrain lowers the height samples inside
// a circle around a world position (a cone s / 3 metres deep with a shallow, rough rim) and paints
// a circle one and a half times as wide on the texture-layer map with one layer. Both halves read,
// change and write one block of samples, clipped to the maps, so the heightfield collider feels
// the crater at the next ray and the renderer sends only that block again. Each crater dug goes
// to the trace ("crater": the terrain's object, the centre's x and z, the size).
//
// In a development build the deformer keeps the terrain's original maps (taken the first time a
// deformer starts on that terrain in this process) and writes them back when it is destroyed (a
// scene change) and when the application quits, so craters dug while testing do not stay. Other
// builds keep no copy and write nothing back.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/terrain/Terrain.h"

#include <memory>
#include <vector>

namespace st {

class TerrainDeformer : public Behaviour {
    ST_COMPONENT(TerrainDeformer)
public:
    int terrainDeformationTextureNum = 0;  // the texture layer painted into craters

private:
    ComponentLink<Terrain> terr;  // the object's own terrain, taken on the first frame

protected:
    int hmWidth = 0;
    int hmHeight = 0;
    int alphaMapWidth = 0;
    int alphaMapHeight = 0;
    int numOfAlphaLayers = 0;

private:
    // The original maps (development builds only), shared with later deformers of the same
    // terrain in this process.
    std::shared_ptr<const HeightBlock> heightMapBackup;
    std::shared_ptr<const AlphaBlock> alphaMapBackup;

public:
    static void describe(Fields<TerrainDeformer>& f);

    void start() override;
    void onApplicationQuit() override;
    void onDestroy() override;

    // Digs one crater of `craterSizeInMeters` across around a world position.
    void DestroyTerrain(const Vec3& pos, float craterSizeInMeters);

    // Writes the kept original maps back into the terrain (development builds; nothing otherwise).
    void restoreOriginals();
    // Forgets every kept original of this process (tests).
    static void forgetOriginals();

protected:
    void DeformTerrain(const Vec3& pos, float craterSizeInMeters);
    void TextureDeformation(const Vec3& pos, float paintSizeInMeters);
    static Vec3 GetNormalizedPositionRelativeToTerrain(const Vec3& pos, Terrain& terrain);
    static Vec3 GetRelativeTerrainPositionFromPos(const Vec3& pos, Terrain& terrain, int mapWidth, int mapHeight);

private:
    void takeOriginals(Terrain& t);
    // The block of a crater or its paint: w x l samples from (x0, z0), with the part inside the
    // map; `inside` false when nothing of it lies on the map.
    struct Block {
        int x0 = 0, z0 = 0, w = 0, l = 0;        // as the crater's arithmetic places it
        int cx0 = 0, cz0 = 0, cw = 0, cl = 0;    // clipped to the map
        bool inside() const { return cw > 0 && cl > 0; }
    };
    static Block placeBlock(const Vec3& c, int w, int l, int mapWidth, int mapHeight);
};

}  // namespace st
