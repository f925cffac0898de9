/*
 * Changes the material colour and traces it; an equal colour, or an object outside a world, emits
 * nothing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"

namespace st {

void MeshRenderer::setColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    if (inWorld())
        world().trace().emit("material", Json{{"object", gameObject().path()}, {"color", FieldCodec<Color>::write(c)}});
}

}  // namespace st
