// The scene-file loader: parse, build detached object trees (components made from the type
// registry, fields read through their declarations), then resolve links once every object
// exists. None of it touches a World, so it can run on a worker thread; attachScene then puts
// the result into the world on the main loop.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/PreparedScene.h"
#include "engine/scene/SceneFileCache.h"
#include "engine/scene/TemplateLibrary.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace st {

class World;

// Objects placed deeper than this below a scene's (or template's) root are refused: the deepest
// shipped object sits about 8 levels down. Every walk over an object tree may then recurse.
constexpr int kMaxObjectDepth = 256;

// What a load reads besides the file: copied from the world on the main loop, so that a worker
// never reads the world itself.
struct SceneLoadInputs {
    TypeRegistry types;
    LayerTable layers;
    std::shared_ptr<const TemplateLibrary> templates;  // shared template files; may be null

    static SceneLoadInputs from(World& world, std::shared_ptr<const TemplateLibrary> templates = nullptr);
};

// Called now and then with the share of the work done, 0..1.
using LoadProgress = std::function<void(float)>;

// Loads the scene file at `file` ("name" defaults to the scene's "name", else the file's stem).
// With a cache, a file parsed before is not parsed again.
std::shared_ptr<PreparedScene> prepareScene(const std::string& file, const SceneLoadInputs& inputs,
                                            std::string name = {}, const LoadProgress& progress = {},
                                            SceneFileCache* cache = nullptr);
// The same from a parsed document; `file` labels the diagnostics.
std::shared_ptr<PreparedScene> prepareSceneDocument(const Json& document, const std::string& file,
                                                    const SceneLoadInputs& inputs, std::string name = {},
                                                    const LoadProgress& progress = {});
// The same from text; `file` only labels the diagnostics.
std::shared_ptr<PreparedScene> prepareSceneText(std::string_view text, const std::string& file,
                                                const SceneLoadInputs& inputs, std::string name = {},
                                                const LoadProgress& progress = {});

// Puts a prepared scene's roots into the world (awake and onEnable run as they become active)
// and marks its persistent roots to survive scene changes. The roots move out of `scene`; its
// templates stay in it.
void attachScene(World& world, PreparedScene& scene);

}  // namespace st
