/*
 * Holds the JSON conversions of the built-in field types that the header only declares. Each Read
 * returns false after reporting a mismatch through the context; Fail itself yields false, so one
 * return statement or the right side of || does both. Vectors and colours go through FromJson and
 * ToJson, and rotations are converted to and from Euler degrees on the way.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/Math.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Finiteness is tested after narrowing: 1e300 is finite as a double but infinite as a float, so it
// is refused. out may be overwritten even on failure, which is why the caller passes a local.
bool Finite(const Json& value, float& out) {
    if (!value.is_number()) return false;
    out = static_cast<float>(value.get<double>());
    return std::isfinite(out);
}

} // namespace

bool FieldCodec<bool>::Read(const Json& value, bool& out, ReadContext& context) {
    if (!value.is_boolean()) return context.Fail("expected true or false");
    out = value.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(const Json& value, int& out, ReadContext& context) {
    // Must come before the signed case, because is_number_integer is also true for unsigned
    // values. There 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        auto v = value.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            return context.Fail("integer out of range");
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
        // A whole number written as a float is accepted: 3.0 reads as 3, while 3.5 falls through
        // to the error. The range test comes before the cast, which is undefined for values an int
        // cannot hold.
        if (d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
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
    // Tested as a double, so 1e300 is accepted here although a float field refuses it.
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
    return FromJson(value, out) || context.Fail("expected [x, y] or {\"x\": .., \"y\": ..}");
}
Json FieldCodec<glm::vec2>::Write(const glm::vec2& value, WriteContext&) { return ToJson(value); }

bool FieldCodec<glm::vec3>::Read(const Json& value, glm::vec3& out, ReadContext& context) {
    return FromJson(value, out) || context.Fail("expected [x, y, z] or {\"x\": .., \"y\": .., \"z\": ..}");
}
Json FieldCodec<glm::vec3>::Write(const glm::vec3& value, WriteContext&) { return ToJson(value); }

bool FieldCodec<glm::vec4>::Read(const Json& value, glm::vec4& out, ReadContext& context) {
    return FromJson(value, out) ||
           context.Fail("expected [x, y, z, w] or {\"x\": .., \"y\": .., \"z\": .., \"w\": ..}");
}
Json FieldCodec<glm::vec4>::Write(const glm::vec4& value, WriteContext&) { return ToJson(value); }

bool FieldCodec<glm::quat>::Read(const Json& value, glm::quat& out, ReadContext& context) {
    // Parsed into a local first, so a refused value leaves out as it was.
    glm::vec3 degrees;
    if (!FromJson(value, degrees))
        return context.Fail("expected Euler degrees [x, y, z] or {\"x\": .., \"y\": .., \"z\": ..}");
    out = Math::Euler(degrees);
    return true;
}
// Several Euler triples can describe one rotation, so the numbers written may differ from those
// once read and still mean the same orientation.
Json FieldCodec<glm::quat>::Write(const glm::quat& value, WriteContext&) {
    return ToJson(Math::ToEuler(value));
}

bool FieldCodec<Color>::Read(const Json& value, Color& out, ReadContext& context) {
    return FromJson(value, out) || context.Fail("expected [r, g, b, a], {\"r\": .., ...} or \"#RRGGBB(AA)\"");
}
Json FieldCodec<Color>::Write(const Color& value, WriteContext&) { return ToJson(value); }

} // namespace engine
