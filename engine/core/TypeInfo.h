// What the engine knows of a component type: its name, how to make one, its fields (declared
// once, used by the scene loader, template copies and the trace) and its handlers by name.
#pragma once

#include "engine/core/Arg.h"
#include "engine/core/Trace.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace st {

class Component;
class GameObject;

// Where copies of a template tree stand for the originals, so links inside a template point into
// the copy. Links to anything outside the tree stay as they are.
struct LinkRemap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    GameObject* object(GameObject* o) const;
    Component* component(Component* c) const;
};

// The scene loader's side of reading a field: resolving object references and reporting errors.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // A reference to an object: a path "Canvas/Panel" from the scene root, or a template
    // {"template": "Bullet"}. Returns nullptr (and warns) when nothing is there.
    virtual GameObject* resolveObject(const Json& ref) = 0;
    // The value is malformed: reported with the field's JSON path.
    virtual void error(const std::string& message) = 0;
    virtual void warning(const std::string& message) = 0;
    // Called around array elements and nested keys, for messages.
    virtual void pushPath(const std::string& part) = 0;
    virtual void popPath() = 0;
    // Whether the project has a layer of that name (readers without a layer table accept any).
    virtual bool knowsLayer(std::string_view) { return true; }
};

struct FieldInfo {
    std::string name;
    std::string typeName;  // "int", "float", "link", "array<float>", ...
    std::function<void(Component&, const Json&, FieldReader&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(const Component& from, Component& to, const LinkRemap&)> copy;
    // The component's own state rather than a tuning: written to the trace, read by checks and
    // copied with templates like any field, but a scene file that sets it is refused (warning).
    bool state = false;
};

struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    const FieldInfo* field(std::string_view n) const;
    const HandlerInfo* handler(std::string_view n) const;
    Json fieldsToJson(const Component& c) const;
    void copyFields(const Component& from, Component& to, const LinkRemap& remap) const;
};

// Calls the handler `name` on c with arg; false when c's type has no such handler.
bool callHandler(Component& c, std::string_view name, const Arg& arg = {});
// Calls `name` on every component of the object that has it; returns how many had it.
int sendMessage(GameObject& o, std::string_view name, const Arg& arg = {});

// Names → types, for the scene loader.
class TypeRegistry {
public:
    template <class T>
    void add();
    void add(const TypeInfo& info);
    const TypeInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::unordered_map<std::string, const TypeInfo*> types_;
};

}  // namespace st
