// What the content check's rules share while they look at one scene or template: where the
// findings go, the types and layers of the project, the sound library's clip names, the
// controllers already read, and helpers to read a component's fields by name.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeInfo.h"
#include "game/content/SceneCheck.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace st::game::check {

struct Controllers {
    std::filesystem::path contentDir;
    std::map<std::string, std::shared_ptr<const AnimatorController>> loaded;
    std::map<std::string, std::string> failed;  // path → why it could not be read
    // The controller an Animator names, or null (the reason in `failed`).
    const AnimatorController* get(const std::string& path);
};

struct Context {
    std::string file;                   // the file being checked, relative to the content folder
    bool placed = true;                 // a scene (links from outside are set) or a bare template
    const TypeRegistry* types = nullptr;
    const LayerTable* layers = nullptr;
    const std::set<std::string>* clips = nullptr;      // known clip names; null: not checked
    const std::vector<std::string>* sceneNames = nullptr;  // the build list
    Controllers* controllers = nullptr;
    std::vector<ContentProblem>* out = nullptr;

    void problem(const GameObject& o, const std::string& message) const;
    void problem(const std::string& where, const std::string& message) const;
};

// Every object of a tree, the root first.
void forEachObject(const GameObject& root, const std::function<void(const GameObject&)>& fn);
// Whether the object and every parent are active (as they are when the scene starts).
bool activeAtStart(const GameObject& o);
// The value of a field as scene data writes it (a link as its path, null when empty).
Json fieldValue(const Component& c, const std::string& field);
// A component of the object by type name, or null.
const Component* componentNamed(const GameObject& o, std::string_view type);
bool hasTrigger(const GameObject& o);
bool hasCollider(const GameObject& o);

// The rules, one family per file.
void checkBehaviourLinks(const GameObject& o, const Context& cx);       // BehaviourRules.cpp
void checkAnimators(const GameObject& o, const Context& cx);            // ControllerRules.cpp
void checkUiBindings(const GameObject& o, const Context& cx);           // UiRules.cpp
void checkSceneRole(const std::string& sceneName, const std::vector<const GameObject*>& roots,
                    const Context& cx);                                   // SceneRoles.cpp

}  // namespace st::game::check
