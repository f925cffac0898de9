// The developer's overlay (F3): collider outlines (solid green, triggers orange), navigation
// meshes (cyan), agents' paths (yellow), and a graph of recent frame times with the renderer's
// counts.
#pragma once

#include "engine/render/gl/FrameScene.h"

#include <deque>
#include <string>
#include <vector>

namespace st {
class World;
}

namespace st::gl {

class Font;
class UiBatch;

// Line segments (pairs of vertices) outlining colliders, navigation meshes and agents' paths.
void collectDebugLines(World& world, std::vector<LineVertex>& out);

// The last few seconds of frame times, drawn as bars in the bottom left corner.
class FrameGraph {
public:
    void push(float milliseconds);
    void draw(float screenWidth, float screenHeight, const std::string& caption, Font& font, UiBatch& batch) const;
    float average() const;

private:
    std::deque<float> samples_;
};

}  // namespace st::gl
