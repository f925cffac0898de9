// Enumerations that scene data writes by name ("Directional", "MiddleCenter") rather than by
// number. Inside namespace st, after the enum:
//     ST_NAMED_ENUM(LightKind, {LightKind::Point, "Point"}, {LightKind::Directional, "Directional"})
// gives the enum a FieldCodec that reads a name (or, for old data, its number) and writes the name,
// and enumName(value) for traces.
#pragma once

#include "engine/core/FieldCodec.h"

#include <string>
#include <string_view>
#include <utility>

namespace st::detail {

template <class E, size_t N>
void readNamedEnum(const Json& j, E& v, FieldReader& r, const std::pair<E, std::string_view> (&names)[N]) {
    if (j.is_number_integer()) {
        const long long n = j.get<long long>();
        for (const auto& [value, name] : names)
            if (static_cast<long long>(value) == n) {
                v = value;
                return;
            }
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [value, name] : names)
            if (name == s) {
                v = value;
                return;
            }
    }
    std::string known;
    for (const auto& [value, name] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    r.error("expected one of " + known + ", got " + j.dump());
}

template <class E, size_t N>
std::string_view nameOfEnum(E v, const std::pair<E, std::string_view> (&names)[N]) {
    for (const auto& [value, name] : names)
        if (value == v) return name;
    return "?";
}

}  // namespace st::detail

#define ST_NAMED_ENUM(E, ...)                                                                  \
    template <>                                                                                \
    struct FieldCodec<E> {                                                                     \
        static constexpr std::pair<E, std::string_view> kNames[] = {__VA_ARGS__};              \
        static std::string typeName() { return "enum"; }                                       \
        static void read(const Json& j, E& v, FieldReader& r) { detail::readNamedEnum(j, v, r, kNames); } \
        static Json write(const E& v) { return std::string(detail::nameOfEnum(v, kNames)); }   \
        static void copy(const E& from, E& to, const LinkRemap&) { to = from; }                \
    };                                                                                         \
    inline std::string_view enumName(E v) { return detail::nameOfEnum(v, FieldCodec<E>::kNames); }
