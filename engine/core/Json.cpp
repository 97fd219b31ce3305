/*
 * Converts between JSON text, JSON values and the engine's vector, quaternion and colour types.
 * Parse measures nesting on the raw text before the library builds anything, and turns its
 * exceptions into an empty result. Writers pass every component through JsonFloat; readers collect
 * numbers through ReadFloats into a local array and assign the output only once everything has
 * been accepted.
 */
#include "engine/core/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Reads the named members of an object, or the same count of array elements, as finite
// floats. Keys from `required` on are optional and keep the value already in `out`.
bool ReadFloats(const Json& json, std::initializer_list<const char*> keys, float* out, size_t required) {
    const size_t count = keys.size();
    // Room for four values, so callers may name at most four keys. Results are staged here so that
    // a bad third element cannot leave the first two already written to `out`.
    float values[4];
    for (size_t i = 0; i < count; ++i)
        values[i] = out[i];
    auto take = [&](const Json& item, size_t i) {
        if (!item.is_number()) return false;
        auto v = static_cast<float>(item.get<double>());
        // Checked after narrowing, so a number that fits a double but not a float, such as 1e39,
        // is refused too.
        if (!std::isfinite(v)) return false;
        values[i] = v;
        return true;
    };
    if (json.is_object()) {
        size_t i = 0;
        // Unknown members are ignored, and a member that is present must be a number even when it
        // is optional.
        for (const char* key : keys) {
            auto it = json.find(key);
            if (it == json.end()) {
                if (i < required) return false;
            } else if (!take(*it, i)) {
                return false;
            }
            ++i;
        }
    } else if (json.is_array()) {
        // For a colour, with 3 required of 4 keys, arrays of 3 or 4 elements pass; [1, 0, 0]
        // leaves the fourth value as the caller preset it.
        if (json.size() < required || json.size() > count) return false;
        for (size_t i = 0; i < json.size(); ++i)
            if (!take(json[i], i)) return false;
    } else {
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = values[i];
    return true;
}

// The deepest nesting of arrays and objects in the text, counted up to `limit` + 1.
size_t NestingDepth(std::string_view text, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    // Brackets inside strings must not count, so quotes and backslash escapes are followed: [{"k":
    // "]["}] has depth 2. Malformed text is not reported here; that is left to the parser.
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth test above keeps a stray closing bracket from wrapping the unsigned
            // counter round to a huge value.
            --depth;
        }
    }
    return deepest;
}

} // namespace

std::string Dump(const Json& value, bool indented) {
    return value.dump(indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

// Goes through text: a plain cast of 0.1f gives 0.10000000149011612, but to_chars writes the
// shortest form "0.1", which reads back as the double 0.1. Narrowing that double yields the same
// float again.
double JsonFloat(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = static_cast<double>(f);
    std::from_chars(buffer, written.ptr, d);
    return d;
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
    // Must run before parsing, since a value nested too deeply would already be a hazard once
    // built.
    if (NestingDepth(text, MAX_JSON_DEPTH) > MAX_JSON_DEPTH) {
        const std::string why = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        if (error)
            *error = why;
        else
            Log::Warning("[Json] Could not parse: " + why);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        else
            Log::Warning(std::string("[Json] Could not parse: ") + e.what());
        return std::nullopt;
    }
}

Json ToJson(const Vector2& v) { return {{"x", JsonFloat(v.x)}, {"y", JsonFloat(v.y)}}; }

Json ToJson(const Vector3& v) {
    return {{"x", JsonFloat(v.x)}, {"y", JsonFloat(v.y)}, {"z", JsonFloat(v.z)}};
}

Json ToJson(const Vector4& v) {
    return {{"x", JsonFloat(v.x)}, {"y", JsonFloat(v.y)}, {"z", JsonFloat(v.z)}, {"w", JsonFloat(v.w)}};
}

Json ToJson(const Quaternion& q) {
    return {{"x", JsonFloat(q.x)}, {"y", JsonFloat(q.y)}, {"z", JsonFloat(q.z)}, {"w", JsonFloat(q.w)}};
}

Json ToJson(const Color& c) {
    return {{"r", JsonFloat(c.r)}, {"g", JsonFloat(c.g)}, {"b", JsonFloat(c.b)}, {"a", JsonFloat(c.a)}};
}

bool FromJson(const Json& json, Vector2& out) {
    float v[2] = {out.x, out.y};
    if (!ReadFloats(json, {"x", "y"}, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

bool FromJson(const Json& json, Vector3& out) {
    float v[3] = {out.x, out.y, out.z};
    if (!ReadFloats(json, {"x", "y", "z"}, v, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool FromJson(const Json& json, Vector4& out) {
    float v[4] = {out.x, out.y, out.z, out.w};
    if (!ReadFloats(json, {"x", "y", "z", "w"}, v, 4)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FromJson(const Json& json, Quaternion& out) {
    // All four members are required, so these zeros are placeholders and never reach the result.
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!ReadFloats(json, {"x", "y", "z", "w"}, v, 4)) return false;
    // The constructor is given w first, while the array holds x, y, z, w.
    Quaternion q(v[3], v[0], v[1], v[2]);
    float len = glm::length(q);
    // Written as a negated comparison so that NaN fails as well. Finite members can still overflow
    // the length: 1e30 squared is infinite as a float, and is refused. A usable length is divided
    // out, so (0, 0, 0, 2) becomes (0, 0, 0, 1).
    if (!(len > Math::Epsilon) || !std::isfinite(len)) return false;
    // A quaternion written by us is already unit; leave its bits alone so it reads back exactly.
    out = std::abs(len - 1.0f) > 1e-5f ? q / len : q;
    return true;
}

bool FromJson(const Json& json, Color& out) {
    if (json.is_string()) {
        auto parsed = Color::FromHex(json.get_ref<const std::string&>());
        if (!parsed) return false;
        out = *parsed;
        return true;
    }
    // Starts from opaque black and not from `out`, so a missing alpha becomes 1 instead of keeping
    // the old alpha.
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!ReadFloats(json, {"r", "g", "b", "a"}, v, 3)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

} // namespace engine
