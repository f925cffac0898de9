/*
 * Resolves a weak link afresh at each use. The accessors all go through get(), so an expired or
 * destroyed target gives null, false, an empty string or the origin, and setters do nothing.
 */
#include "engine/core/Link.h"

#include "engine/core/Arg.h"
#include "engine/core/GameObject.h"

namespace st {

ObjectLink::ObjectLink(GameObject* object) {
    // An object that no shared_ptr owns, such as one on the stack, leaves the link empty.
    if (object) ref_ = object->weak_from_this();
}

ObjectLink::ObjectLink(GameObject& object) : ref_(object.weak_from_this()) {}

GameObject* ObjectLink::get() const {
    auto sp = ref_.lock();
    // A shared_ptr held elsewhere can keep a destroyed object in memory, so expiry alone is not
    // enough.
    if (!sp || sp->destroyed_) return nullptr;
    // The lock ends on return, so the raw pointer does not keep the object alive.
    return sp.get();
}

void ObjectLink::setActive(bool active) const {
    if (GameObject* o = get()) o->setActive(active);
}

bool ObjectLink::activeSelf() const {
    GameObject* o = get();
    return o && o->activeSelf();
}

bool ObjectLink::activeInHierarchy() const {
    GameObject* o = get();
    return o && o->activeInHierarchy();
}

bool ObjectLink::hasTag(std::string_view tag) const {
    GameObject* o = get();
    return o && o->hasTag(tag);
}

std::string ObjectLink::name() const {
    GameObject* o = get();
    return o ? o->name() : std::string();
}

Vec3 ObjectLink::position() const {
    GameObject* o = get();
    return o ? o->transform().position() : Vec3(0.0f);
}

void ObjectLink::setPosition(const Vec3& p) const {
    if (GameObject* o = get()) o->transform().setPosition(p);
}

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    return "?";
}

}  // namespace st
