#include "engine/core/FieldCodec.h"

#include "engine/core/Math.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

const char* const kXyzw[] = {"x", "y", "z", "w"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadHex(const std::string& text, float* out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    for (int i = 0; i < 4; ++i) out[i] = v[i];
    return true;
}

std::string Expected(const char* const* keys, size_t count) {
    std::string list;
    for (size_t i = 0; i < count; ++i) list += (i ? ", " : "") + std::string(keys[i]);
    return "expected [" + list + "] or {" + list + "}";
}

bool Finite(const Json& value, float& out) {
    if (!value.is_number()) return false;
    out = static_cast<float>(value.get<double>());
    return std::isfinite(out);
}

} // namespace

namespace codec {

bool ReadFloats(const Json& value, const char* const* keys, size_t count, float* out, ReadContext& context,
                bool allowHex) {
    float v[4];
    for (size_t i = 0; i < count; ++i) v[i] = out[i];
    if (allowHex && value.is_string()) {
        if (!ReadHex(value.get_ref<const std::string&>(), out)) return context.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        return true;
    }
    if (value.is_array()) {
        // Colours may leave out alpha.
        size_t least = allowHex ? count - 1 : count;
        if (value.size() < least || value.size() > count) return context.Fail(Expected(keys, count));
        for (size_t i = 0; i < value.size(); ++i)
            if (!Finite(value[i], v[i])) return context.Fail(Expected(keys, count));
    } else if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            size_t i = 0;
            while (i < count && key != keys[i]) ++i;
            if (i == count) return context.Fail("unknown key " + key + "; " + Expected(keys, count));
            if (!Finite(item, v[i])) return context.Fail(Expected(keys, count));
        }
    } else {
        return context.Fail(Expected(keys, count));
    }
    for (size_t i = 0; i < count; ++i) out[i] = v[i];
    return true;
}

Json WriteFloats(const char* const* keys, size_t count, const float* values) {
    Json out = Json::object();
    for (size_t i = 0; i < count; ++i) out[keys[i]] = Number(values[i]);
    return out;
}

Json Number(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double d = value;
    std::from_chars(buffer, written.ptr, d);
    return d;
}

} // namespace codec

bool FieldCodec<bool>::Read(const Json& value, bool& out, ReadContext& context) {
    if (!value.is_boolean()) return context.Fail("expected true or false");
    out = value.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(const Json& value, int& out, ReadContext& context) {
    if (value.is_number_unsigned()) {
        auto v = value.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return context.Fail("integer out of range");
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        auto v = value.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return context.Fail("integer out of range");
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (d == std::floor(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return context.Fail("expected an integer");
}

bool FieldCodec<float>::Read(const Json& value, float& out, ReadContext& context) {
    float v;
    if (!Finite(value, v)) return context.Fail("expected a number");
    out = v;
    return true;
}

bool FieldCodec<double>::Read(const Json& value, double& out, ReadContext& context) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) return context.Fail("expected a number");
    out = value.get<double>();
    return true;
}

bool FieldCodec<std::string>::Read(const Json& value, std::string& out, ReadContext& context) {
    if (!value.is_string()) return context.Fail("expected a string");
    out = value.get<std::string>();
    return true;
}

bool FieldCodec<glm::vec2>::Read(const Json& value, glm::vec2& out, ReadContext& context) {
    return codec::ReadFloats(value, kXyzw, 2, &out.x, context);
}
Json FieldCodec<glm::vec2>::Write(const glm::vec2& value, WriteContext&) { return codec::WriteFloats(kXyzw, 2, &value.x); }

bool FieldCodec<glm::vec3>::Read(const Json& value, glm::vec3& out, ReadContext& context) {
    return codec::ReadFloats(value, kXyzw, 3, &out.x, context);
}
Json FieldCodec<glm::vec3>::Write(const glm::vec3& value, WriteContext&) { return codec::WriteFloats(kXyzw, 3, &value.x); }

bool FieldCodec<glm::vec4>::Read(const Json& value, glm::vec4& out, ReadContext& context) {
    return codec::ReadFloats(value, kXyzw, 4, &out.x, context);
}
Json FieldCodec<glm::vec4>::Write(const glm::vec4& value, WriteContext&) { return codec::WriteFloats(kXyzw, 4, &value.x); }

bool FieldCodec<glm::quat>::Read(const Json& value, glm::quat& out, ReadContext& context) {
    glm::vec3 degrees = Math::ToEuler(out);
    // Data gives whole angles; keys left out mean 0, not what the default happens to be.
    if (value.is_object()) degrees = glm::vec3(0.0f);
    if (!codec::ReadFloats(value, kXyzw, 3, &degrees.x, context)) return false;
    out = Math::Euler(degrees);
    return true;
}
Json FieldCodec<glm::quat>::Write(const glm::quat& value, WriteContext&) {
    glm::vec3 degrees = Math::ToEuler(value);
    return codec::WriteFloats(kXyzw, 3, &degrees.x);
}

} // namespace engine
