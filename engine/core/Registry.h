#pragma once
// The reflection registry: the single place where names meet code. Every component
// class registers its name, base, creation order, factory, serialised fields and methods
// callable by name (delayed calls, animation events, level-data event lists, templates).
// Plain structs register the same way and serve as nested records; classes deriving from
// Asset load from configuration files.
//
//   namespace { const auto reg = engine::Reflect<Door>("Door").Base<engine::Behaviour>()
//       .Order(-1).Field("speed", &Door::speed).Property("locked", &Door::Locked, &Door::SetLocked)
//       .Method("Open", &Door::Open).Method("SetSpeed", &Door::SetSpeed); }
//
// Private fields: register from a static member's initialiser, which may name them.
//   Door.h:   static const bool _reflected;
//   Door.cpp: const bool Door::_reflected =
//                 (engine::Reflect<Door>("Door").Field("speed", &Door::_speed), true);
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/PropertyAttribute.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A constant argument of a call by name.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Object*>;
enum class ArgKind { None, Int, Float, String, Bool, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Object*, const MethodArg&)> call;
};

// A serialised field. `self` points to an object of the class that declared the field.
struct FieldInfo {
    std::string name;
    std::function<bool(void* self, const Json& value, ReadContext& context)> read; // false: error recorded
    std::function<Json(const void* self, WriteContext& context)> write;
    std::function<void(void* self, const void* source, const CloneMap& map)> copy;
    PropertyAttributes attributes;
};

struct ClassInfo {
    std::string name; // empty while only named as another class's base
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    void* (*toBase)(void* self) = nullptr; // a pointer to this class as a pointer to its base
    int creationOrder = 0;
    std::function<std::unique_ptr<Component>()> makeComponent; // null for abstract classes
    std::function<std::shared_ptr<Asset>()> makeAsset;         // configuration classes only
    std::map<std::string, MethodInfo, std::less<>> methods;
    std::vector<FieldInfo> fields; // declared here, in registration order
    PropertyAttributes attributes;

    // Looks in this class, then its bases.
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const ClassInfo* other) const;
    // Looks in this class, then its bases; moves `self` to the declaring class.
    const FieldInfo* FindField(std::string_view field, void*& self) const;
    // Base fields first. `self` points to an object of this class.
    void ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& visit) const;
};

// Enumerator names of a registered enum; fields of any enum also read and write plain ints.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};

class Registry {
public:
    static ClassInfo& Add(std::string name, std::type_index type);
    // The entry for `type`, made (unnamed) when its class has not registered yet, so a
    // derived class may name its base before the base's own registration runs.
    static ClassInfo& Entry(std::type_index type);
    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo* Find(std::type_index type);
    // The same, looked up by the type's identity first: hashing a type_index hashes the
    // whole mangled name, and animation events and creation orders ask every frame.
    static const ClassInfo* Find(const std::type_info& type);
    static const ClassInfo* Of(const Object& object) { return Find(typeid(object)); }
    template <class T> static const ClassInfo* Of() { return Find(typeid(T)); }
    static int CreationOrderOf(const Object& object);
    // The registered class name of `type`; for an unregistered type, its demangled name
    // without namespaces.
    static std::string ClassNameOf(std::type_index type);

    static EnumInfo& AddEnum(std::string name, std::type_index type);
    static const EnumInfo* FindEnum(std::type_index type);

    // Calls `method` on `target`; the argument must match the method's kind (None for
    // no argument). Logs and returns false when the method is unknown or does not fit.
    static bool Call(Object* target, std::string_view method, const MethodArg& arg = {});
};

template <class T>
class Reflect {
public:
    explicit Reflect(std::string name) : _info(&Registry::Add(std::move(name), typeid(T))) {
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            _info->makeComponent = [] { return std::make_unique<T>(); };
        if constexpr (std::is_base_of_v<Asset, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            _info->makeAsset = [] { return std::make_shared<T>(); };
    }

    template <class B>
    Reflect& Base() {
        static_assert(std::is_base_of_v<B, T>);
        _info->base = &Registry::Entry(typeid(B));
        _info->toBase = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
        return *this;
    }
    Reflect& Order(int order) {
        _info->creationOrder = order;
        return *this;
    }

    Reflect& Method(std::string name, void (T::*m)()) {
        return Add(std::move(name), ArgKind::None, [m](Object* o, const MethodArg&) { (Self(o)->*m)(); });
    }
    Reflect& Method(std::string name, void (T::*m)(int)) {
        return Add(std::move(name), ArgKind::Int,
                   [m](Object* o, const MethodArg& a) { (Self(o)->*m)(std::get<int>(a)); });
    }
    Reflect& Method(std::string name, void (T::*m)(float)) {
        return Add(std::move(name), ArgKind::Float,
                   [m](Object* o, const MethodArg& a) { (Self(o)->*m)(std::get<float>(a)); });
    }
    Reflect& Method(std::string name, void (T::*m)(bool)) {
        return Add(std::move(name), ArgKind::Bool,
                   [m](Object* o, const MethodArg& a) { (Self(o)->*m)(std::get<bool>(a)); });
    }
    Reflect& Method(std::string name, void (T::*m)(const std::string&)) {
        return Add(std::move(name), ArgKind::String,
                   [m](Object* o, const MethodArg& a) { (Self(o)->*m)(std::get<std::string>(a)); });
    }
    Reflect& Method(std::string name, void (T::*m)(std::string)) {
        return Add(std::move(name), ArgKind::String,
                   [m](Object* o, const MethodArg& a) { (Self(o)->*m)(std::get<std::string>(a)); });
    }
    template <class A>
        requires std::is_base_of_v<Object, A>
    Reflect& Method(std::string name, void (T::*m)(A*)) {
        return Add(std::move(name), ArgKind::Object, [m](Object* o, const MethodArg& a) {
            (Self(o)->*m)(dynamic_cast<A*>(std::get<Object*>(a)));
        });
    }

    // A serialised member: see FieldCodec.h for the types it takes.
    template <class V>
    Reflect& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* self, const Json& value, ReadContext& context) {
            return FieldCodec<V>::Read(value, static_cast<T*>(self)->*member, context);
        };
        f.write = [member](const void* self, WriteContext& context) {
            return FieldCodec<V>::Write(static_cast<const T*>(self)->*member, context);
        };
        f.copy = [member](void* self, const void* source, const CloneMap& map) {
            FieldCodec<V>::Copy(static_cast<T*>(self)->*member, static_cast<const T*>(source)->*member, map);
        };
        _info->fields.push_back(std::move(f));
        return *this;
    }

    // A serialised value behind a getter and a setter (for private state).
    template <class Getter, class Setter>
    Reflect& Property(std::string name, Getter get, Setter set) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        static_assert(std::is_invocable_v<Setter, T&, V>);
        FieldInfo f;
        f.name = std::move(name);
        f.read = [get, set](void* self, const Json& value, ReadContext& context) {
            T& t = *static_cast<T*>(self);
            V v = std::invoke(get, std::as_const(t));
            if (!FieldCodec<V>::Read(value, v, context)) return false;
            std::invoke(set, t, std::move(v));
            return true;
        };
        f.write = [get](const void* self, WriteContext& context) {
            return FieldCodec<V>::Write(std::invoke(get, *static_cast<const T*>(self)), context);
        };
        f.copy = [get, set](void* self, const void* source, const CloneMap& map) {
            T& t = *static_cast<T*>(self);
            V v = std::invoke(get, std::as_const(t));
            FieldCodec<V>::Copy(v, std::invoke(get, *static_cast<const T*>(source)), map);
            std::invoke(set, t, std::move(v));
        };
        _info->fields.push_back(std::move(f));
        return *this;
    }

    // Marks the field registered just before; a mark with no field yet marks the class.
    Reflect& Mark(std::shared_ptr<const PropertyAttribute> attribute) {
        (_info->fields.empty() ? _info->attributes : _info->fields.back().attributes)
            .push_back(std::move(attribute));
        return *this;
    }
    Reflect& MarkClass(std::shared_ptr<const PropertyAttribute> attribute) {
        _info->attributes.push_back(std::move(attribute));
        return *this;
    }

    ClassInfo& Info() { return *_info; }

private:
    static T* Self(Object* o) { return dynamic_cast<T*>(o); }
    Reflect& Add(std::string name, ArgKind kind, std::function<void(Object*, const MethodArg&)> call) {
        MethodInfo info{name, kind, std::move(call)};
        _info->methods[std::move(name)] = std::move(info);
        return *this;
    }
    ClassInfo* _info;
};

} // namespace engine
