// What an object looks like: a primitive shape scaled by its transform, or, when `rig` names
// one, a character model. The material colour is what the game reads and sets (props turn
// black when burnt); a colour change goes to the trace as "material" {"object", "color"}.
// Shapes at scale 1: a 1 m cube, a sphere 1 m across, a capsule and a cylinder 1 m across and
// 2 m tall, a 10 m × 10 m plane facing up; all centred on the object. Rigs: "human", "soldier",
// "civilian", "passenger", "giant", "brute" (feet at the object's origin, facing +Z).
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/NamedEnum.h"

#include <string>

namespace st {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };
ST_NAMED_ENUM(MeshShape, {MeshShape::Box, "box"}, {MeshShape::Sphere, "sphere"}, {MeshShape::Capsule, "capsule"},
              {MeshShape::Cylinder, "cylinder"}, {MeshShape::Plane, "plane"})

class MeshRenderer : public Component {
    ST_COMPONENT(MeshRenderer)
public:
    MeshShape shape = MeshShape::Box;
    std::string rig;  // character model name; empty for a plain primitive
    bool castShadows = true;
    // How the window client dresses a box: "building" (storeys of windows, a door, a roof edge
    // and roof clutter), "car" (body, cabin with windows, wheels), "pavement" (kerb and street
    // furniture); empty for the plain shape.
    std::string look;
    // A figure drawn as an outline over a figure of the hero's look that stands in front of it.
    bool showHidden = false;

    static void describe(Fields<MeshRenderer>& f) {
        f.field("shape", &MeshRenderer::shape);
        f.field("rig", &MeshRenderer::rig);
        f.field("look", &MeshRenderer::look);
        f.field("color", &MeshRenderer::color_);
        f.field("castShadows", &MeshRenderer::castShadows);
        f.field("showHidden", &MeshRenderer::showHidden);
    }

    const Color& color() const { return color_; }
    void setColor(const Color& c);
    // Drawn: enabled on an active object.
    bool visible() const { return isActiveAndEnabled(); }

private:
    Color color_{0.8f, 0.8f, 0.8f, 1.0f};
};

}  // namespace st
