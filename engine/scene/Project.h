// The project file (content/project.json): layer names, which layers do not collide, the
// template files every scene shares, and the build list of scenes (the first one opens).
//     {"layers": {"Hero": 8, "Enemy": 9},
//      "noCollision": [["Hero", "Enemy"]],
//      "templates": ["templates"],
//      "scenes": ["scenes/MainMenu.json", {"name": "Level1", "file": "scenes/Level1.json"}]}
#pragma once

#include "engine/core/Layers.h"
#include "engine/scene/Diagnostics.h"
#include "engine/scene/TemplateLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace st {

struct BuildEntry {
    std::string name;
    std::string file;  // resolved against the project file's folder
};

struct Project {
    std::string file;
    std::vector<BuildEntry> scenes;
    LayerTable layers;  // the default names plus the project's, and its collision matrix
    std::shared_ptr<TemplateLibrary> templates = std::make_shared<TemplateLibrary>();
    Diagnostics diagnostics;

    bool ok() const { return !diagnostics.hasErrors(); }
    const BuildEntry* scene(std::string_view name) const;
};

// Reads the project file and the template files it names. Problems are in the result's
// diagnostics; a project with errors should not be used.
Project loadProject(const std::string& path);

}  // namespace st
