/*
 * Gives the content rules their shared helpers: a cache of controllers read from disk, one place
 * to record findings, and small queries over objects and components. A rule walks a tree with
 * forEachObject, asks about each object and reports through Context::problem.
 */
#include "game/content/CheckContext.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace st::game::check {

// Both outcomes are remembered, so a path is read at most once, and a bad file costs one attempt
// however many objects name it. The pointer belongs to the loaded map and lasts as long as its
// entry.
const AnimatorController* Controllers::get(const std::string& path) {
    if (auto it = loaded.find(path); it != loaded.end()) return it->second.get();
    if (failed.count(path)) return nullptr;
    const std::filesystem::path p(path);
    try {
        auto c = AnimatorController::fromFile((p.is_absolute() ? p : contentDir / p).string());
        return (loaded[path] = std::move(c)).get();
    } catch (const std::exception& e) {
        failed[path] = e.what();
        return nullptr;
    }
}

void Context::problem(const GameObject& o, const std::string& message) const { problem(o.path(), message); }

void Context::problem(const std::string& where, const std::string& message) const {
    // Without an out list, findings are dropped silently.
    if (out) out->push_back(ContentProblem{file, where, message});
}

void forEachObject(const GameObject& root, const std::function<void(const GameObject&)>& fn) {
    fn(root);
    for (const Transform* t : root.transform().children()) forEachObject(t->gameObject(), fn);
}

bool activeAtStart(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

Json fieldValue(const Component& c, const std::string& field) {
    const FieldInfo* f = c.typeInfo().field(field);
    // An unknown field name gives the same null as an empty link.
    return f ? f->write(c) : Json();
}

const Component* componentNamed(const GameObject& o, std::string_view type) {
    for (const auto& c : o.components())
        if (c->typeInfo().name == type) return c.get();
    return nullptr;
}

bool hasTrigger(const GameObject& o) {
    for (const Collider* c : o.getComponents<Collider>())
        if (c->isTrigger()) return true;
    return false;
}

bool hasCollider(const GameObject& o) { return !o.getComponents<Collider>().empty(); }

}  // namespace st::game::check
