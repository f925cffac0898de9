// The renderer's GLSL 3.30 programs, as source text: lit instanced shapes, terrain, shadow
// depth, sky, particle billboards, unlit lines, screen effects and the 2D interface.
#pragma once

#include <string>

namespace st::gl::shaders {

// Vertex attribute slots shared by the mesh programs.
enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kInstanceModel = 2,  // four columns: 2..5
    kInstanceColor = 6,
    kUv = 7,
    kFoot = 8,  // MeshVertex::foot
};

// The lit programs are built for a fixed number of point lights each (see kPointLightCounts),
// with a shadow filter of 1 or 4 taps.
std::string litVertex();
std::string litFragment(int pointLights, int shadowTaps);
std::string terrainVertex();
std::string terrainFragment(int pointLights, int shadowTaps);
std::string depthVertex();
std::string depthTerrainVertex();
std::string depthFragment();
std::string skyVertex();
std::string skyFragment();
std::string billboardVertex();
std::string billboardFragment();
std::string lineVertex();
std::string lineFragment();
std::string screenVertex();
std::string vignetteFragment();
std::string uiVertex();
std::string uiFragment();

}  // namespace st::gl::shaders
