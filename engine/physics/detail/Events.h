// One contact event of a step, gathered after the step and delivered afterwards.
#pragma once

#include "engine/physics/detail/PhysicsWorld.h"

namespace st::detail {

struct PhysicsWorld::Event {
    enum class Type : uint8_t { Enter, Stay, Exit };
    Type type = Type::Enter;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    uint32_t serialA = 0, serialB = 0;
    uint32_t firstContact = 0, contactCount = 0;  // in eventContacts_, A and B as in the pair
};

}  // namespace st::detail
