// Declaring a component's fields and handlers once:
//     static void describe(Fields<FenceAlarm>& f) {
//         f.field("lamp", &FenceAlarm::lamp);
//         f.state("armed", &FenceAlarm::armed);
//         f.handler("hideLamp", &FenceAlarm::hideLamp);
//     }
// plus ST_COMPONENT(FenceAlarm) in the class body.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeInfo.h"

#include <type_traits>

namespace st {

template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class M, class Owner>
    Fields& field(const char* name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo fi;
        fi.name = name;
        fi.typeName = FieldCodec<M>::typeName();
        fi.read = [member](Component& c, const Json& j, FieldReader& r) {
            FieldCodec<M>::read(j, static_cast<Owner&>(static_cast<T&>(c)).*member, r);
        };
        fi.write = [member](const Component& c) {
            return FieldCodec<M>::write(static_cast<const Owner&>(static_cast<const T&>(c)).*member);
        };
        fi.copy = [member](const Component& from, Component& to, const LinkRemap& remap) {
            FieldCodec<M>::copy(static_cast<const Owner&>(static_cast<const T&>(from)).*member,
                                static_cast<Owner&>(static_cast<T&>(to)).*member, remap);
        };
        info_.fields.push_back(std::move(fi));
        return *this;
    }

    // A field that is the component's own state: the trace and checks read it and template
    // copies carry it, but scene data does not set it (the loader leaves it out with a warning).
    template <class M, class Owner>
    Fields& state(const char* name, M Owner::*member) {
        field(name, member);
        info_.fields.back().state = true;
        return *this;
    }

    template <class Owner>
    Fields& handler(const char* name, void (Owner::*fn)()) {
        HandlerInfo h;
        h.name = name;
        h.call = [fn](Component& c, const Arg&) { (static_cast<Owner&>(static_cast<T&>(c)).*fn)(); };
        info_.handlers.push_back(std::move(h));
        return *this;
    }

    template <class Owner, class A>
    Fields& handler(const char* name, void (Owner::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        HandlerInfo h;
        h.name = name;
        h.arg = argKindOf<P>();
        h.call = [fn](Component& c, const Arg& a) {
            (static_cast<Owner&>(static_cast<T&>(c)).*fn)(argAs<P>(a));
        };
        info_.handlers.push_back(std::move(h));
        return *this;
    }

    // Declares the fields and handlers of a base class as this type's own.
    template <class Base>
    Fields& base() {
        static_assert(std::is_base_of_v<Base, T>);
        Fields<Base> fb(info_);
        Base::describe(fb);
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
const TypeInfo& typeInfoOf() {
    static const TypeInfo info = [] {
        TypeInfo ti;
        ti.name = std::string(T::typeName());
        if constexpr (!std::is_abstract_v<T>) ti.create = [] { return std::make_shared<T>(); };
        Fields<T> f(ti);
        T::describe(f);
        return ti;
    }();
    return info;
}

template <class T>
void TypeRegistry::add() {
    add(typeInfoOf<T>());
}

}  // namespace st

// In a component's class body: gives the type its name and description.
#define ST_COMPONENT(Type)                                                               \
public:                                                                                  \
    static constexpr std::string_view typeName() { return #Type; }                                \
    const ::st::TypeInfo& typeInfo() const override { return ::st::typeInfoOf<Type>(); } \
                                                                                         \
private:
