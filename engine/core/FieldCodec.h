/*
 * Chooses at compile time how a field is read, written and cloned, through static Read, Write and
 * Copy on a specialisation of FieldCodec. The primary template takes the remaining class types and
 * hands them to the registry-backed record calls by type id. PlainCodec supplies Copy where
 * assignment is enough, while references are remapped through the CloneMap. Vectors apply their
 * element's codec to each item, so nested types such as a vector of records work by recursion.
 */
#pragma once
// How each serialised field type reads from JSON (recording an error on mismatch, never
// throwing), writes to JSON, and copies between live objects with references rebound.
//
//   bool, int, float, double, std::string    plain JSON values
//   enums                                    int, or an enumerator name (ReflectEnum.h)
//   glm::vec2/vec3/vec4                      [x, y, z] or {"x":, "y":, "z":}
//   glm::quat                                Euler degrees, as a vec3 (Z, then X, then Y)
//   Color                                    [r, g, b, a], {"r":...}, or "#RRGGBB(AA)"
//   std::vector<T>                           an array of T
//   Ref<GameObject>, Ref<T>                  "#Path" or "#Path:Type" from the template root
//   std::shared_ptr<const R>, R a Resource   the store path, "Sounds/Effects/Jump"
//   registered records                       an object of their fields
#include "engine/core/CloneMap.h"
#include "engine/core/Color.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/WriteContext.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Anything else is taken as a record registered with Reflect<Rec>("Rec").
template <class V> struct FieldCodec {
    // Stops types such as raw pointers at compile time. A default-constructible class that was not
    // registered still compiles, as registration is looked up at run time.
    static_assert(std::is_class_v<V> && std::is_default_constructible_v<V>, "no field codec for this type");
    static bool Read(const Json& value, V& out, ReadContext& context) {
        return context.ReadRecord(typeid(V), &out, value);
    }
    static Json Write(const V& value, WriteContext& context) {
        return context.WriteRecord(typeid(V), &value);
    }
    static void Copy(V& out, const V& source, const CloneMap& map) {
        // CopyRecord does nothing when V is not registered, so out then keeps the value it had.
        map.CopyRecord(typeid(V), &out, &source);
    }
};

// Base for codecs whose values need no rebinding, so the map is ignored. For resource pointers
// this means the original and its clone share one resource.
template <class V> struct PlainCodec {
    static void Copy(V& out, const V& source, const CloneMap&) { out = source; }
};

template <> struct FieldCodec<bool> : PlainCodec<bool> {
    static bool Read(const Json& value, bool& out, ReadContext& context);
    static Json Write(const bool& value, WriteContext&) { return value; }
};
template <> struct FieldCodec<int> : PlainCodec<int> {
    static bool Read(const Json& value, int& out, ReadContext& context);
    static Json Write(const int& value, WriteContext&) { return value; }
};
template <> struct FieldCodec<float> : PlainCodec<float> {
    static bool Read(const Json& value, float& out, ReadContext& context);
    static Json Write(const float& value, WriteContext&) { return JsonFloat(value); }
};
template <> struct FieldCodec<double> : PlainCodec<double> {
    static bool Read(const Json& value, double& out, ReadContext& context);
    static Json Write(const double& value, WriteContext&) { return value; }
};
template <> struct FieldCodec<std::string> : PlainCodec<std::string> {
    static bool Read(const Json& value, std::string& out, ReadContext& context);
    static Json Write(const std::string& value, WriteContext&) { return value; }
};
template <> struct FieldCodec<glm::vec2> : PlainCodec<glm::vec2> {
    static bool Read(const Json& value, glm::vec2& out, ReadContext& context);
    static Json Write(const glm::vec2& value, WriteContext& context);
};
template <> struct FieldCodec<glm::vec3> : PlainCodec<glm::vec3> {
    static bool Read(const Json& value, glm::vec3& out, ReadContext& context);
    static Json Write(const glm::vec3& value, WriteContext& context);
};
template <> struct FieldCodec<glm::vec4> : PlainCodec<glm::vec4> {
    static bool Read(const Json& value, glm::vec4& out, ReadContext& context);
    static Json Write(const glm::vec4& value, WriteContext& context);
};
// Only the JSON side uses Euler degrees; the inherited Copy assigns the quaternion itself, so
// cloning loses no precision.
template <> struct FieldCodec<glm::quat> : PlainCodec<glm::quat> {
    static bool Read(const Json& value, glm::quat& out, ReadContext& context);
    static Json Write(const glm::quat& value, WriteContext& context);
};

// The constraint draws enums away from the primary template, whose assertion they would fail
// because an enum is not a class type.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> : PlainCodec<E> {
    static bool Read(const Json& value, E& out, ReadContext& context) {
        int v = 0;
        if (value.is_string()) {
            if (!context.EnumFromName(typeid(E), value.get_ref<const std::string&>(), v)) return false;
        } else if (!FieldCodec<int>::Read(value, v, context)) {
            return false;
        }
        out = static_cast<E>(v);
        return true;
    }
    // Writes the number even if the field was read from a name, so renumbering an enum changes the
    // meaning of data already written.
    static Json Write(const E& value, WriteContext&) { return static_cast<int>(value); }
};

template <> struct FieldCodec<Color> : PlainCodec<Color> {
    static bool Read(const Json& value, Color& out, ReadContext& context);
    static Json Write(const Color& value, WriteContext& context);
};

template <class T> struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& value, std::vector<T>& out, ReadContext& context) {
        if (!value.is_array()) return context.Fail("expected an array");
        std::vector<T> items;
        items.reserve(value.size());
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            ReadContext::Scope scope(context, i);
            T item{};
            // Read stands to the left of && so that it runs for the elements after a failed one
            // too; with the operands swapped, those would be skipped and stay at their defaults.
            ok = FieldCodec<T>::Read(value[i], item, context) && ok;
            items.push_back(std::move(item));
        }
        // An element that does not read stays at its default in its place: the others keep
        // their indexes (a controller per level), and one damaged entry costs only itself.
        out = std::move(items);
        // False does not mean out is unchanged: reading [1, "x", 3] as ints leaves {1, 0, 3} in
        // out. Only a value that is not an array returns before out is touched.
        return ok;
    }
    static Json Write(const std::vector<T>& value, WriteContext& context) {
        Json out = Json::array();
        for (const auto& item : value)
            out.push_back(FieldCodec<T>::Write(item, context));
        return out;
    }
    static void Copy(std::vector<T>& out, const std::vector<T>& source, const CloneMap& map) {
        out.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i) {
            // A local is copied into and moved back because out[i] can be a proxy, as in
            // std::vector<bool>, which does not bind to T&. It starts from the existing element so
            // that whatever the codec's Copy leaves alone survives, such as the run-time listeners
            // of a CallList.
            T item = out[i];
            FieldCodec<T>::Copy(item, source[i], map);
            out[i] = std::move(item);
        }
    }
};

template <class T> struct FieldCodec<Ref<T>> {
    // The test handed to ResolveObject. dynamic_cast also lets T be an interface outside the
    // Object hierarchy, as long as the object's class implements it.
    static bool Fits(const Object* object) { return dynamic_cast<const T*>(object) != nullptr; }
    static bool Read(const Json& value, Ref<T>& out, ReadContext& context) {
        if (value.is_null()) {
            // Null is a valid, empty reference; a path that does not resolve is a failure and
            // leaves out as it was.
            out = Ref<T>();
            return true;
        }
        if (!value.is_string())
            return context.Fail("expected a reference (\"#Path\" or \"#Path:Type\") or null");
        Object* target = context.ResolveObject(value.get_ref<const std::string&>(), &Fits);
        if (!target) return false;
        out = Ref<T>(dynamic_cast<T*>(target));
        return true;
    }
    static Json Write(const Ref<T>& value, WriteContext& context) {
        T* target = value.Get();
        // A T that does not derive from Object has no implicit conversion to it, so the object
        // behind the interface is found by a cross cast, which gives null for a null target.
        if constexpr (std::is_base_of_v<Object, T>)
            return context.Reference(target);
        else
            return context.Reference(dynamic_cast<const Object*>(target));
    }
    static void Copy(Ref<T>& out, const Ref<T>& source, const CloneMap& map) {
        // Points at the clone if the target was cloned as well, otherwise at the same object as
        // the source; null stays null.
        out = Ref<T>(map.Remap(source.Get()));
    }
};

// Matches pointers to const resources only; a shared_ptr to a non-const type would fall to the
// primary template and be taken for a record.
template <class R>
requires std::is_base_of_v<Resource, R>
struct FieldCodec<std::shared_ptr<const R>> : PlainCodec<std::shared_ptr<const R>> {
    static bool Read(const Json& value, std::shared_ptr<const R>& out, ReadContext& context) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        if (!value.is_string()) return context.Fail("expected a resource path or null");
        const auto& path = value.get_ref<const std::string&>();
        // The resource is loaded while the field is read, and out is replaced only after that
        // succeeded.
        auto loaded = Resources::Load<R>(path);
        if (!loaded) return context.Fail("no resource of the field's type at " + path);
        out = std::move(loaded);
        return true;
    }
    static Json Write(const std::shared_ptr<const R>& value, WriteContext&) {
        // A resource with an empty path has nothing to be reloaded from, so it is written as null
        // and reads back as an empty pointer.
        return value && !value->Path().empty() ? Json(value->Path()) : Json();
    }
};

} // namespace engine
