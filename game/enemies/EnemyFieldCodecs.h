// Field value kinds the enemies declare that the engine's codecs do not cover: a gun's last ray
// ({"origin", "direction"}) and ray-cast result ({"point", "normal", "distance"}; the collider it
// names is neither written, since it may be gone by the time the trace is read, nor copied into a
// spawn). Include it before a describe() that declares such fields.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace st {

namespace detail {
// Reads key `k` of object j into v with the codec of V, when the key is there.
template <class V>
void readMember(const Json& j, const char* k, V& v, FieldReader& r) {
    if (!j.contains(k)) return;
    r.pushPath(std::string(".") + k);
    FieldCodec<V>::read(j.at(k), v, r);
    r.popPath();
}
inline bool expectObject(const Json& j, FieldReader& r) {
    if (j.is_object()) return true;
    r.error("expected an object, got " + std::string(j.type_name()));
    return false;
}
}  // namespace detail

template <>
struct FieldCodec<Ray> {
    static std::string typeName() { return "ray"; }
    static void read(const Json& j, Ray& v, FieldReader& r) {
        if (!detail::expectObject(j, r)) return;
        detail::readMember(j, "origin", v.origin, r);
        detail::readMember(j, "direction", v.direction, r);
    }
    static Json write(const Ray& v) {
        return Json{{"origin", FieldCodec<Vec3>::write(v.origin)}, {"direction", FieldCodec<Vec3>::write(v.direction)}};
    }
    static void copy(const Ray& from, Ray& to, const LinkRemap&) { to = from; }
};

template <>
struct FieldCodec<RaycastHit> {
    static std::string typeName() { return "raycastHit"; }
    static void read(const Json& j, RaycastHit& v, FieldReader& r) {
        if (!detail::expectObject(j, r)) return;
        detail::readMember(j, "point", v.point, r);
        detail::readMember(j, "normal", v.normal, r);
        detail::readMember(j, "distance", v.distance, r);
        v.collider = nullptr;
    }
    static Json write(const RaycastHit& v) {
        return Json{{"point", FieldCodec<Vec3>::write(v.point)},
                    {"normal", FieldCodec<Vec3>::write(v.normal)},
                    {"distance", v.distance}};
    }
    static void copy(const RaycastHit& from, RaycastHit& to, const LinkRemap&) {
        to = from;
        to.collider = nullptr;
    }
};

}  // namespace st
