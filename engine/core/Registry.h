#pragma once
// The reflection registry: the single place where names meet code. Every component
// class registers its name, base, creation order, factory and methods callable by name
// (delayed calls, animation events, level-data event lists, templates).
//
//   namespace { const auto reg = engine::Reflect<Door>("Door").Base<engine::Behaviour>()
//       .Order(-1).Method("Open", &Door::Open).Method("SetSpeed", &Door::SetSpeed); }
#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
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

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    int creationOrder = 0;
    std::function<std::unique_ptr<Component>()> makeComponent; // null for abstract classes
    std::map<std::string, MethodInfo, std::less<>> methods;

    // Looks in this class, then its bases.
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const ClassInfo* other) const;
};

class Registry {
public:
    static ClassInfo& Add(std::string name, std::type_index type);
    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo* Find(std::type_index type);
    static const ClassInfo* Of(const Object& object) { return Find(typeid(object)); }
    template <class T> static const ClassInfo* Of() { return Find(typeid(T)); }
    static int CreationOrderOf(const Object& object);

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
    }

    template <class B>
    Reflect& Base() {
        static_assert(std::is_base_of_v<B, T>);
        _info->base = Registry::Of<B>();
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
