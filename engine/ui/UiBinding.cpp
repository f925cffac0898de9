/*
 * Carries out what a UI event is bound to, and converts bindings to and from scene JSON.
 * invokeBindings works through a copy of the list: for each binding it chooses the argument, finds
 * the component or components on the target and calls the handler through the world's guard. A
 * binding that can't be resolved is logged and skipped, while an aborted frame ends the whole
 * list. The FieldCodec functions read, write and copy the same UiBinding values, leaving the
 * argument's variant to readArg and writeArg.
 */
#include "engine/ui/UiBinding.h"

#include "engine/core/World.h"

namespace st {

namespace {

// Component "GameManager" with handler "flyFunction" gives "GameManager.flyFunction"; with no
// component it is the bare handler name.
std::string describeBinding(const UiBinding& b) {
    return (b.component.empty() ? std::string() : b.component + ".") + b.handler;
}

void call(World& world, Component& c, const std::string& handler, const Arg& arg) {
    world.callGuarded(c, handler, [&] { callHandler(c, handler, arg); });
}

}  // namespace

void invokeBindings(World& world, const std::vector<UiBinding>& bindings, const std::string& source, const Arg* value) {
    // Copied: a handler may change the widget's own bindings.
    const std::vector<UiBinding> list = bindings;
    for (const UiBinding& b : list) {
        // Asked before each binding, because the handler just called may have aborted the frame.
        if (world.frameAborted()) return;
        // monostate means the binding brings no argument, so the event's value takes its place. A
        // null "arg" in the data reads as monostate too.
        const Arg& arg = (value && std::holds_alternative<std::monostate>(b.arg)) ? *value : b.arg;
        GameObject* target = b.target.get();
        if (!target) {
            world.log().debugLog(source + ": the target of " + describeBinding(b) + " is missing");
            continue;
        }
        if (!b.component.empty()) {
            Component* match = nullptr;
            for (const auto& c : target->components())
                if (!c->destroyed() && c->typeInfo().name == b.component) {
                    match = c.get();
                    break;
                }
            if (!match) {
                world.log().debugLog(source + ": " + target->path() + " has no " + b.component + " for " + b.handler);
            } else if (!match->typeInfo().handler(b.handler)) {
                world.log().debugLog(source + ": " + b.component + " on " + target->path() + " has no handler " +
                                     b.handler);
            } else {
                call(world, *match, b.handler, arg);
            }
            continue;
        }
        int called = 0;
        // Holding shared pointers in a copy keeps the loop and its components valid when a handler
        // adds or removes some.
        std::vector<std::shared_ptr<Component>> comps = target->components();
        for (auto& c : comps) {
            // An earlier handler in this loop may have destroyed a later component, so the flag is
            // read on each turn.
            if (c->destroyed() || !c->typeInfo().handler(b.handler)) continue;
            if (world.frameAborted()) return;
            call(world, *c, b.handler, arg);
            ++called;
        }
        if (called == 0) world.log().debugLog(source + ": nothing on " + target->path() + " has a handler " + b.handler);
    }
}

namespace detail {

// Integers are tested before numbers in general, so 2 becomes an int and 2.5 a float. An
// unsupported value is reported and leaves the argument as it was.
void readArg(const Json& j, Arg& a, FieldReader& r) {
    if (j.is_null()) a = std::monostate{};
    else if (j.is_boolean()) a = j.get<bool>();
    else if (j.is_number_integer()) a = j.get<int>();
    else if (j.is_number()) a = j.get<float>();
    else if (j.is_string()) a = j.get<std::string>();
    else if (j.is_object() && j.size() == 1 && j.contains("object")) a = ObjectLink(r.resolveObject(j["object"]));
    else r.error("a binding's \"arg\" is a number, true/false, a string or {\"object\": path}, got " + j.dump());
}

Json writeArg(const Arg& a) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<V, ObjectLink>) return Json{{"object", FieldCodec<ObjectLink>::write(v)}};
            else return v;
        },
        a);
}

}  // namespace detail

void FieldCodec<UiBinding>::read(const Json& j, UiBinding& v, FieldReader& r) {
    if (!j.is_object() || !j.contains("handler") || !j["handler"].is_string()) {
        r.error("a binding is {\"target\": path, \"component\": type (optional), \"handler\": name, \"arg\": value "
                "(optional)}, got " + j.dump());
        return;
    }
    // Built aside and moved into v last, so a refused component leaves v untouched. A bad "arg" is
    // reported but doesn't stop the binding from being stored.
    UiBinding b;
    b.handler = j["handler"].get<std::string>();
    if (j.contains("component")) {
        if (!j["component"].is_string()) {
            r.error("a binding's \"component\" is a type name, got " + j["component"].dump());
            return;
        }
        b.component = j["component"].get<std::string>();
    }
    if (j.contains("target") && !j["target"].is_null()) b.target = ObjectLink(r.resolveObject(j["target"]));
    if (j.contains("arg")) {
        r.pushPath("arg");
        detail::readArg(j["arg"], b.arg, r);
        r.popPath();
    }
    v = std::move(b);
}

Json FieldCodec<UiBinding>::write(const UiBinding& v) {
    Json j = Json::object();
    j["target"] = FieldCodec<ObjectLink>::write(v.target);
    if (!v.component.empty()) j["component"] = v.component;
    j["handler"] = v.handler;
    if (!std::holds_alternative<std::monostate>(v.arg)) j["arg"] = detail::writeArg(v.arg);
    return j;
}

// Plain assignment would leave the copy linked to the source's objects, so the target and an
// object argument both go through the remap.
void FieldCodec<UiBinding>::copy(const UiBinding& from, UiBinding& to, const LinkRemap& remap) {
    to = from;
    to.target = ObjectLink(remap.object(from.target.get()));
    if (auto* l = std::get_if<ObjectLink>(&from.arg)) to.arg = ObjectLink(remap.object(l->get()));
}

}  // namespace st
