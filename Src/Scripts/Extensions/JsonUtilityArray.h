#pragma once
// Arrays to and from JSON text, through the engine's field writer and reader, so that
// elements may be plain values or registered records.
#include "engine/core/FieldCodec.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ReadContext.h"
#include "engine/core/WriteContext.h"

#include <string>
#include <string_view>
#include <vector>

template <class T> class JsonUtilityArray {
public:
    JsonUtilityArray() = delete;

    // The record the engine's writer sees: the array under one field.
    struct ObjectJson {
        std::vector<T> data;
    };

    // The array alone, compact: "[1,2,3]", "[]" for none.
    static std::string ToJson(const std::vector<T>& array);
    // Text that is not a JSON array of T gives an empty array and a log line.
    static std::vector<T> FromJson(std::string_view text);
};

template <class T> std::string JsonUtilityArray<T>::ToJson(const std::vector<T>& array) {
    engine::WriteContext context;
    engine::Json wrapper = engine::Json::object();
    wrapper["data"] = engine::FieldCodec<std::vector<T>>::Write(array, context);
    std::string text = engine::Dump(wrapper);
    // Cut `{"data":` and the closing brace.
    return text.substr(8, text.size() - 9);
}

template <class T> std::vector<T> JsonUtilityArray<T>::FromJson(std::string_view text) {
    ObjectJson wrapper;
    std::string error;
    auto json = engine::Parse(text, &error);
    if (!json || !json->is_array()) {
        engine::Log::Error("[JsonUtilityArray] Not a JSON array: " +
                           (error.empty() ? std::string(text) : error));
        return {};
    }
    engine::ReadContext context("JsonUtilityArray", "");
    if (!engine::FieldCodec<std::vector<T>>::Read(*json, wrapper.data, context) || !context.Ok()) {
        context.LogErrors();
        return {};
    }
    return wrapper.data;
}
