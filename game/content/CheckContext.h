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
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <string>
#include <vector>

namespace st::game::check {

struct Controllers {
    std::filesystem::path contentDir;
    std::map<std::string, std::shared_ptr<const AnimatorController>> loaded;
    std::map<std::string, std::string> failed;  // path → why it could not be read
    std::set<std::string> warned;                // paths whose warnings were reported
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

// Shared by the behaviour rules (BehaviourRules.cpp).
const std::string& typeName(const Component& c);
// Each named field must hold something (a link to an object, a non-empty list, a text).
void need(const Component& c, std::initializer_list<const char*> fields, const Context& cx);
// The linked object carries one of the tags (and a collider when asked).
void needTagged(const Component& c, const char* field, const GameObject* linked,
                std::initializer_list<std::string_view> tags, bool collider, const Context& cx);
void needTrigger(const Component& c, const char* what, const Context& cx);
void needTag(const Component& c, std::string_view tag, const Context& cx);
// A component of type T sits beside c on its object.
template <class T>
void needBeside(const Component& c, const char* what, const Context& cx) {
    if (!c.gameObject().getComponent<T>()) cx.problem(c.gameObject(), typeName(c) + " needs " + what + " on its object");
}

// The rules, one family per file.
void checkBehaviourLinks(const GameObject& o, const Context& cx);       // BehaviourRules.cpp
void checkAnimators(const GameObject& o, const Context& cx);            // ControllerRules.cpp
void checkUiBindings(const GameObject& o, const Context& cx);           // UiRules.cpp
void checkMissions(const GameObject& o, const Context& cx);             // MissionRules.cpp
void checkSceneRole(const std::string& sceneName, const std::vector<const GameObject*>& roots,
                    const Context& cx);                                   // SceneRoles.cpp

}  // namespace st::game::check
