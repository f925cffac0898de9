// The one optional argument a handler called by name can take (scheduled calls, animation
// events, UI bindings).
#pragma once

#include "engine/core/Link.h"

#include <string>
#include <variant>

namespace st {

using Arg = std::variant<std::monostate, int, float, bool, std::string, ObjectLink>;

enum class ArgKind { None, Int, Float, Bool, String, Object };

const char* argKindName(ArgKind k);

}  // namespace st
