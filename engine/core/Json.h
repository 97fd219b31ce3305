#pragma once
// JSON over nlohmann-json with insertion-ordered objects, plus the engine's value types.
// Vectors and quaternions are objects of "x", "y", "z", "w"; colours of "r", "g", "b", "a".
// Readers also take arrays ([x, y, z]) and, for colours, "#RRGGBB(AA)" text. A reader
// returns false on anything else and leaves its output as it was.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Compact, or indented by 2 spaces. Never throws: bad UTF-8 in strings is replaced.
std::string Dump(const Json& value, bool indented = false);
// The double whose shortest form is the float's shortest form: 0.1f dumps as 0.1.
// NaN and infinities dump as null.
double JsonFloat(float f);
// Arrays and objects nested deeper than this are refused: reading is fine, but copying,
// writing and walking such a value recurse once per level and would run out of stack.
constexpr size_t MAX_JSON_DEPTH = 5000;
// Never throws. On failure `error` gets the reason; without it the failure is logged.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

Json ToJson(const Vector2& v);
Json ToJson(const Vector3& v);
Json ToJson(const Vector4& v);
Json ToJson(const Quaternion& q);
Json ToJson(const Color& c);

bool FromJson(const Json& json, Vector2& out);
bool FromJson(const Json& json, Vector3& out);
bool FromJson(const Json& json, Vector4& out);
// Normalised on reading; a zero quaternion is rejected.
bool FromJson(const Json& json, Quaternion& out);
// Alpha may be left out (1).
bool FromJson(const Json& json, Color& out);

} // namespace engine
