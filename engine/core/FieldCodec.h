// How each kind of field value is read from scene data, written to the trace and copied when a
// template is spawned. Plain values copy as they are; links are re-pointed into the copy.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace st {

// Left undefined on purpose: a field type without a specialisation below fails to compile instead
// of being read wrongly. Each specialisation supplies typeName, read, write and copy. Enable is
// the slot for enable_if, which lets one specialisation cover a whole family such as the enums.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
inline bool readNumber(const Json& j, double& out, FieldReader& r) {
    if (!j.is_number()) {
        r.error("expected a number, got " + std::string(j.type_name()));
        return false;
    }
    out = j.get<double>();
    return true;
}
// Reads n components into a Vec3. Callers pass ok uninitialised and test it straight after, so it
// has to be set on every path, including the failing ones.
Vec3 readVec(const Json& j, int n, FieldReader& r, bool& ok);
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static std::string typeName() { return std::is_integral_v<T> ? "int" : "float"; }
    static void read(const Json& j, T& v, FieldReader& r) {
        double d;
        if (!detail::readNumber(j, d, r)) return;
        if constexpr (std::is_integral_v<T>) {
            // The test is on how the number is stored, not on its value: 3 passes, but 3.0 is held
            // as a floating-point number and is refused for an integer field.
            if (!j.is_number_integer()) {
                r.error("expected a whole number, got " + j.dump());
                return;
            }
            // Compared as whole numbers: a value outside the field's type would wrap.
            const bool fits = j.is_number_unsigned()
                                  ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                                  : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                        (std::is_unsigned_v<T> ||
                                         j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max()));
            // Parsed text holds non-negative whole numbers as unsigned and negative ones as
            // signed, so each is compared in its own 64-bit type. For a uint8_t, 300 fails 300 <=
            // 255 and -1 fails -1 >= 0; for an int8_t, -128 passes both signed tests. On failure v
            // keeps the value it had.
            if (!fits) {
                r.error(j.dump() + " is out of range (" + std::to_string(std::numeric_limits<T>::min()) + ".." +
                        std::to_string(std::numeric_limits<T>::max()) + ")");
                return;
            }
            v = static_cast<T>(j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>())
                                                      : static_cast<T>(j.get<int64_t>()));
        } else {
            // Checked while still a double, because converting a value outside the range of a
            // float is undefined: 1e39 is refused here. The test is written as a negated "inside
            // the range", so a NaN, for which both comparisons are false, is refused as well.
            if (!(d >= std::numeric_limits<T>::lowest() && d <= std::numeric_limits<T>::max())) {
                r.error(j.dump() + " is out of range for a " + typeName());
                return;
            }
            v = static_cast<T>(d);
        }
    }
    static Json write(const T& v) { return v; }
    static void copy(const T& from, T& to, const LinkRemap&) { to = from; }
};

// Enums are stored as their number and not by name, so inserting or reordering enumerators changes
// what existing scene data means.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string typeName() { return "int"; }
    static void read(const Json& j, T& v, FieldReader& r) {
        if (!j.is_number_integer()) {
            r.error("expected a whole number, got " + j.dump());
            return;
        }
        v = static_cast<T>(j.get<long long>());
    }
    static Json write(const T& v) { return static_cast<long long>(v); }
    static void copy(const T& from, T& to, const LinkRemap&) { to = from; }
};

template <>
struct FieldCodec<bool> {
    static std::string typeName() { return "bool"; }
    static void read(const Json& j, bool& v, FieldReader& r) {
        // Only JSON true and false pass; 0 and 1 are numbers and are reported as errors.
        if (!j.is_boolean()) {
            r.error("expected true or false, got " + j.dump());
            return;
        }
        v = j.get<bool>();
    }
    static Json write(const bool& v) { return v; }
    static void copy(const bool& from, bool& to, const LinkRemap&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
    static std::string typeName() { return "string"; }
    static void read(const Json& j, std::string& v, FieldReader& r) {
        if (!j.is_string()) {
            r.error("expected a string, got " + j.dump());
            return;
        }
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
    static void copy(const std::string& from, std::string& to, const LinkRemap&) { to = from; }
};

template <>
struct FieldCodec<Vec3> {
    static std::string typeName() { return "vec3"; }
    static void read(const Json& j, Vec3& v, FieldReader& r) {
        bool ok;
        Vec3 x = detail::readVec(j, 3, r, ok);
        if (ok) v = x;
    }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void copy(const Vec3& from, Vec3& to, const LinkRemap&) { to = from; }
};

template <>
struct FieldCodec<Vec2> {
    static std::string typeName() { return "vec2"; }
    static void read(const Json& j, Vec2& v, FieldReader& r) {
        bool ok;
        Vec3 x = detail::readVec(j, 2, r, ok);
        // Shares the Vec3 reader with n = 2, so the array's two numbers arrive in x and y and z is
        // dropped.
        if (ok) v = Vec2(x.x, x.y);
    }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void copy(const Vec2& from, Vec2& to, const LinkRemap&) { to = from; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static std::string typeName() { return "euler"; }
    static void read(const Json& j, Quat& v, FieldReader& r) {
        bool ok;
        Vec3 x = detail::readVec(j, 3, r, ok);
        if (ok) v = quatFromEuler(x);
    }
    // One rotation can be described by several sets of angles, so the written angles may differ
    // from those in the scene data while meaning the same rotation: 370 degrees about an axis can
    // come back as 10.
    static Json write(const Quat& v) { return FieldCodec<Vec3>::write(eulerFromQuat(v)); }
    static void copy(const Quat& from, Quat& to, const LinkRemap&) { to = from; }
};

// Colours: [r, g, b] or [r, g, b, a], components 0..1.
template <>
struct FieldCodec<Color> {
    static std::string typeName() { return "color"; }
    static void read(const Json& j, Color& v, FieldReader& r);
    // Alpha is written even when the data gave only three components, so the output has four
    // numbers in either case.
    static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void copy(const Color& from, Color& to, const LinkRemap&) { to = from; }
};

template <>
struct FieldCodec<ObjectLink> {
    static std::string typeName() { return "link"; }
    static void read(const Json& j, ObjectLink& v, FieldReader& r) {
        // An explicit null clears the link, which lets scene data undo a target set earlier. Other
        // values go to the reader, which knows the scene's objects.
        if (j.is_null()) {
            v.reset();
            return;
        }
        v = ObjectLink(r.resolveObject(j));
    }
    static Json write(const ObjectLink& v) {
        GameObject* o = v.get();
        return o ? Json(o->path()) : Json(nullptr);
    }
    // A plain assignment would leave the spawned copy linked to the template's own object, so the
    // target goes through the remap first.
    static void copy(const ObjectLink& from, ObjectLink& to, const LinkRemap& remap) {
        to = ObjectLink(remap.object(from.get()));
    }
};

namespace detail {
// Picks the component a reference names: {"object": path, "component": "Type"} or a bare path
// (then the first component of the wanted type).
Component* resolveComponent(const Json& j, FieldReader& r, const std::function<bool(Component*)>& isWanted,
                            const std::string& wantedName);
}  // namespace detail

template <class T>
struct FieldCodec<ComponentLink<T>> {
    static std::string typeName() { return "link<" + std::string(T::typeName()) + ">"; }
    static void read(const Json& j, ComponentLink<T>& v, FieldReader& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // The resolver is not a template, so the wanted type is handed over as a test. It uses
        // dynamic_cast, so a component of a class derived from T is accepted too.
        Component* c = detail::resolveComponent(
            j, r, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, std::string(T::typeName()));
        // When nothing resolves the link is set to null, unlike the plain values above, which keep
        // their old content after an error.
        v.set(c ? dynamic_cast<T*>(c) : nullptr);
    }
    static Json write(const ComponentLink<T>& v) {
        GameObject* o = v.gameObject();
        // Only the object's path is written, without the component type, so links to two
        // components of one object look alike in the trace.
        return o ? Json(o->path()) : Json(nullptr);
    }
    static void copy(const ComponentLink<T>& from, ComponentLink<T>& to, const LinkRemap& remap) {
        // The remap works on the Component base, so its result is cast back to T. An empty link
        // stays empty and never reaches the remap.
        T* c = from.get();
        to.set(c ? dynamic_cast<T*>(remap.component(c)) : nullptr);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string typeName() { return "array<" + FieldCodec<T>::typeName() + ">"; }
    static void read(const Json& j, std::vector<T>& v, FieldReader& r) {
        if (!j.is_array()) {
            r.error("expected an array, got " + std::string(j.type_name()));
            return;
        }
        // Elements are read into a fresh array that replaces v at the end, so old elements do not
        // survive. A bad element is reported and keeps its default while the loop goes on, so
        // later indexes still match the data: [1, "x", 3] read as ints gives {1, 0, 3} and one
        // error at [1].
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Built in steps: "[" + std::to_string(i) trips g++ 12's -Wrestrict false positive.
            std::string part = std::to_string(i);
            part.insert(part.begin(), '[');
            part.push_back(']');
            // The reader's path is shared by nested reads, so each push needs its pop; inside an
            // array of arrays the parts stack up as [2] then [0].
            r.pushPath(part);
            FieldCodec<T>::read(j[i], out[i], r);
            r.popPath();
        }
        v = std::move(out);
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& x : v) a.push_back(FieldCodec<T>::write(x));
        return a;
    }
    static void copy(const std::vector<T>& from, std::vector<T>& to, const LinkRemap& remap) {
        to.resize(from.size());
        // Copied one by one through the element's codec, because assigning the whole vector would
        // skip the remap for arrays of links.
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::copy(from[i], to[i], remap);
    }
};

template <>
struct FieldCodec<LayerNames> {
    static std::string typeName() { return "layers"; }
    static void read(const Json& j, LayerNames& v, FieldReader& r) {
        if (!j.is_array()) {
            r.error("expected an array of layer names, got " + std::string(j.type_name()));
            return;
        }
        LayerNames out;
        // Tells an empty list from no list: [] sets given with no names and is written back as [],
        // while a value with given false is written as null.
        out.given = true;
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& name = j[i];
            // The string test has to come first, since get<std::string>() throws on any other kind
            // of value.
            const bool known = name.is_string() && r.knowsLayer(name.get<std::string>());
            if (!known) {
                std::string part = std::to_string(i);
                part.insert(part.begin(), '[');
                part.push_back(']');
                r.pushPath(part);
                r.error(name.is_string() ? "unknown layer name " + name.dump() : "expected a layer name, got " + name.dump());
                r.popPath();
                // All or nothing, unlike the general array codec: the first bad name ends the read
                // and v keeps its previous names, so a partly understood list is never used.
                return;
            }
            out.names.push_back(name.get<std::string>());
        }
        v = std::move(out);
    }
    static Json write(const LayerNames& v) { return v.given ? Json(v.names) : Json(); }
    static void copy(const LayerNames& from, LayerNames& to, const LinkRemap&) { to = from; }
};

// Handler arguments.
template <class P>
constexpr ArgKind argKindOf() {
    // bool is tested before the integral types because std::is_integral is true for it too; in the
    // other order a bool parameter would be classed as Int. The final assertion depends on P, so
    // it fires only when a handler with an unsupported parameter type is compiled.
    if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<P>) return ArgKind::Float;
    else if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<P, ObjectLink> || std::is_same_v<P, GameObject*>) return ArgKind::Object;
    else static_assert(sizeof(P) == 0, "unsupported handler argument type");
}

// The argument converted to the handler's parameter type; numbers convert between int and
// float, anything missing or of another kind gives the type's zero value.
template <class P>
P argAs(const Arg& a) {
    // An int converts to bool as non-zero, so 2 gives true. A float does not convert: 1.0 gives
    // false, like a missing argument.
    if constexpr (std::is_same_v<P, bool>) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        if (auto* i = std::get_if<int>(&a)) return *i != 0;
        return false;
    } else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
        if (auto* i = std::get_if<int>(&a)) return static_cast<P>(*i);
        // The fraction is cut towards zero, not rounded: 2.9 gives 2 and -2.9 gives -2.
        if (auto* f = std::get_if<float>(&a)) return static_cast<P>(static_cast<int>(*f));
        return P{};
    } else if constexpr (std::is_floating_point_v<P>) {
        if (auto* f = std::get_if<float>(&a)) return static_cast<P>(*f);
        if (auto* i = std::get_if<int>(&a)) return static_cast<P>(*i);
        return P{};
    } else if constexpr (std::is_same_v<P, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return std::string();
    } else if constexpr (std::is_same_v<P, ObjectLink>) {
        if (auto* l = std::get_if<ObjectLink>(&a)) return *l;
        return ObjectLink();
    } else if constexpr (std::is_same_v<P, GameObject*>) {
        // The link is resolved when the argument is converted, and both an empty link and an
        // argument of another kind give null, so a handler taking a GameObject* has to expect
        // null.
        if (auto* l = std::get_if<ObjectLink>(&a)) return l->get();
        return nullptr;
    }
}

}  // namespace st
