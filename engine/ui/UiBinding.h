// What a UI event calls, written in scene data as
//     {"target": "Canvas/Panel/Game", "component": "GameManager", "handler": "flyFunction", "arg": 2}
// "component" is optional (then every component of the target having the handler is called);
// "arg" is optional and may be a number, true/false, a string or {"object": path}.
#pragma once

#include "engine/core/Arg.h"
#include "engine/core/FieldCodec.h"

#include <string>
#include <vector>

namespace st {

class World;

struct UiBinding {
    ObjectLink target;
    std::string component;  // type name; empty: every component of the target with the handler
    std::string handler;
    Arg arg;
};

// Calls each binding's handler in order. A missing target, component or handler is one debug
// line naming `source` and the binding, and the next binding still runs. `value`, when given,
// is passed to bindings that carry no argument of their own (a slider's new value). Stops when a
// handler asks for a scene change.
void invokeBindings(World& world, const std::vector<UiBinding>& bindings, const std::string& source,
                    const Arg* value = nullptr);

namespace detail {
void readArg(const Json& j, Arg& a, FieldReader& r);
Json writeArg(const Arg& a);
}  // namespace detail

template <>
struct FieldCodec<UiBinding> {
    static std::string typeName() { return "binding"; }
    static void read(const Json& j, UiBinding& v, FieldReader& r);
    static Json write(const UiBinding& v);
    static void copy(const UiBinding& from, UiBinding& to, const LinkRemap& remap);
};

}  // namespace st
