// A scene read from its file and built as detached object trees, not yet in any world: the
// root objects, which of them survive scene changes, the scene's templates (kept alive while
// the scene runs, since spawning copies them) and what the load found wrong.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/scene/Diagnostics.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace st {

struct PreparedScene {
    std::string name;
    std::string file;
    std::vector<std::shared_ptr<GameObject>> roots;     // in file order
    std::vector<GameObject*> persistent;                // roots marked "persistent"
    std::map<std::string, std::shared_ptr<GameObject>> templates;  // detached template roots by name
    Diagnostics diagnostics;

    // False when the file had errors: the scene is refused (no roots, no templates).
    bool ok() const { return !diagnostics.hasErrors(); }
    // The detached root of a template the scene uses or defines, or nullptr.
    GameObject* templateRoot(const std::string& templateName) const;
    // An object of the prepared tree by path from the scene root ("Canvas/Panel"), or nullptr.
    GameObject* find(std::string_view path) const;
};

}  // namespace st
