#pragma once
// The kit's JSON writer and reader for values: bools, numbers, enums, text, arrays,
// dictionaries keyed by text (as JSON objects) and records registered with their fields
// (members by name, in registration order; empty references as null). Floats write in
// their shortest form. Reading a record matches members by name: members the text leaves
// out keep their values and names the record lacks are passed over.
#include "engine/core/Json.h"

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Holvane::Zelmark {

class HvJson {
public:
    // Nothing when the value has no JSON form.
    template <class T> static std::optional<engine::Json> Write(const T& value);
    // False when the JSON does not fit T; `out` may then hold part of what was read.
    template <class T> static bool Read(const engine::Json& json, T& out);

private:
    static std::optional<engine::Json> WriteRecord(std::type_index type, const void* record);
    static bool ReadRecord(std::type_index type, void* record, const engine::Json& json);

    template <class T> struct IsVector : std::false_type {};
    template <class T> struct IsVector<std::vector<T>> : std::true_type {};
    template <class T> struct IsTextMap : std::false_type {};
    template <class V> struct IsTextMap<std::map<std::string, V>> : std::true_type {};
};

template <class T> std::optional<engine::Json> HvJson::Write(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string>) {
        return engine::Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return engine::Json(engine::JsonFloat(value));
    } else if constexpr (std::is_enum_v<T>) {
        return engine::Json(static_cast<long long>(value));
    } else if constexpr (IsVector<T>::value) {
        engine::Json out = engine::Json::array();
        for (const auto& item : value) {
            auto json = Write(item);
            if (!json) return std::nullopt;
            out.push_back(std::move(*json));
        }
        return out;
    } else if constexpr (IsTextMap<T>::value) {
        engine::Json out = engine::Json::object();
        for (const auto& [key, item] : value) {
            auto json = Write(item);
            if (!json) return std::nullopt;
            out[key] = std::move(*json);
        }
        return out;
    } else {
        static_assert(std::is_class_v<T>, "no JSON form for this type");
        return WriteRecord(typeid(T), &value);
    }
}

template <class T> bool HvJson::Read(const engine::Json& json, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return false;
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
            auto v = json.get<unsigned long long>();
            if (!std::in_range<T>(v)) return false;
            out = static_cast<T>(v);
            return true;
        }
        if (!json.is_number_integer()) return false;
        auto v = json.get<long long>();
        if (!std::in_range<T>(v)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return false;
        out = json.get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return false;
        out = json.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return false;
        T items;
        for (const auto& element : json) {
            typename T::value_type item{};
            if (!Read(element, item)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (IsTextMap<T>::value) {
        if (!json.is_object()) return false;
        T items;
        for (const auto& [key, element] : json.items()) {
            typename T::mapped_type item{};
            if (!Read(element, item)) return false;
            items[key] = std::move(item);
        }
        out = std::move(items);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        if (!json.is_number_integer()) return false;
        out = static_cast<T>(json.get<long long>());
        return true;
    } else {
        static_assert(std::is_class_v<T>, "no JSON form for this type");
        return ReadRecord(typeid(T), &out, json);
    }
}

} // namespace Holvane::Zelmark
