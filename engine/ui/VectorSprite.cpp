/*
 * Draws small pictures from a JSON description on the CPU. The text is parsed into a list of
 * shapes, with stars and arrows turned into plain polygons on the way. Each shape is then painted
 * over a float canvas in listed order, using its signed distance at each pixel centre to get soft
 * edges. The canvas is rounded to bytes at the end and becomes a sprite through
 * UiSprite::FromPixels. Any parse error rejects the whole description with one log line and a null
 * result.
 */
#include "engine/ui/VectorSprite.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// These limits bound the memory and time one description can cost: a canvas of 4096 by 4096 with
// 16 bytes per pixel already takes 256 MiB.
constexpr int kMaxSide = 4096;
constexpr size_t kMaxShapes = 512;
constexpr size_t kMaxPoints = 4096;
constexpr float kPi = 3.14159265358979323846f;

enum class Kind { Rect, Circle, Polygon, Line };

// One struct serves all kinds, and each kind fills just the fields it needs; the others keep their
// defaults, so a polygon's radius stays 0.
struct Shape {
    Kind kind = Kind::Polygon;
    glm::vec2 a{0.0f}, b{0.0f}; // rect: min and max; circle: centre
    float radius = 0.0f;        // rect corners, circle; line: half width
    std::vector<glm::vec2> points;
    Color color = Color::White;
    // Zero fills the shape; a positive value draws just an outline of that width, centred on the
    // edge.
    float stroke = 0.0f;
};

// The readers return false on failure, so calls chain with || and && and stop at the first
// problem.
struct Parser {
    std::string name;
    std::string error;

    // Keeps the first message and always returns false, so a caller can report and leave in one
    // statement.
    bool Fail(const std::string& what) {
        if (error.empty()) error = what;
        return false;
    }
    bool Number(const json& j, const char* key, float& out, bool required) {
        auto it = j.find(key);
        // A missing optional key is a success that leaves out untouched, so the caller's default
        // stands.
        if (it == j.end()) return required ? Fail(std::string("missing \"") + key + "\"") : true;
        if (!it->is_number()) return Fail(std::string("\"") + key + "\" is not a number");
        out = it->get<float>();
        // Checked after narrowing: 1e300 is a valid JSON number but does not fit a float.
        if (!std::isfinite(out)) return Fail(std::string("\"") + key + "\" is not finite");
        return true;
    }
    bool Vec2(const json& j, glm::vec2& out) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return Fail("expected a pair of numbers");
        out = {j[0].get<float>(), j[1].get<float>()};
        return std::isfinite(out.x) && std::isfinite(out.y) ? true : Fail("a point is not finite");
    }
    bool Vec2(const json& j, const char* key, glm::vec2& out) {
        auto it = j.find(key);
        if (it == j.end()) return Fail(std::string("missing \"") + key + "\"");
        return Vec2(*it, out);
    }
    bool Points(const json& j, std::vector<glm::vec2>& out, size_t minimum) {
        auto it = j.find("points");
        if (it == j.end() || !it->is_array()) return Fail("missing \"points\"");
        // The minimum keeps later code from meeting an empty list: Bounds reads the first point
        // without a check.
        if (it->size() < minimum || it->size() > kMaxPoints) return Fail("wrong number of points");
        for (auto& p : *it) {
            glm::vec2 v;
            if (!Vec2(p, v)) return false;
            out.push_back(v);
        }
        return true;
    }
    bool ColorOf(const json& j, Color& out) {
        auto it = j.find("color");
        if (it == j.end()) return true;
        if (it->is_string()) {
            auto c = Color::FromHex(it->get<std::string>());
            if (!c) return Fail("bad colour text");
            out = *c;
            return true;
        }
        if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
            // Alpha starts at 1, so an array of three numbers gives an opaque colour. Values are
            // clamped, so 1.5 becomes 1.
            float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (size_t i = 0; i < it->size(); ++i) {
                if (!(*it)[i].is_number()) return Fail("bad colour");
                v[i] = std::clamp((*it)[i].get<float>(), 0.0f, 1.0f);
            }
            out = {v[0], v[1], v[2], v[3]};
            return true;
        }
        return Fail("bad colour");
    }

    bool ParseShape(const json& j, Shape& s) {
        if (!j.is_object()) return Fail("a shape is not an object");
        auto kind = j.find("shape");
        if (kind == j.end() || !kind->is_string()) return Fail("a shape has no \"shape\"");
        std::string k = kind->get<std::string>();
        // Colour and stroke are common to all kinds, so they are read before the branches.
        if (!ColorOf(j, s.color) || !Number(j, "stroke", s.stroke, false)) return false;
        if (k == "rect") {
            auto r = j.find("rect");
            if (r == j.end() || !r->is_array() || r->size() != 4) return Fail("\"rect\" needs [x, y, w, h]");
            for (auto& v : *r)
                if (!v.is_number()) return Fail("\"rect\" needs numbers");
            s.kind = Kind::Rect;
            s.a = {(*r)[0].get<float>(), (*r)[1].get<float>()};
            // Stored as corners, not as a size: [10, 20, 30, 40] gives (10, 20) and (40, 60).
            s.b = s.a + glm::vec2((*r)[2].get<float>(), (*r)[3].get<float>());
            return Number(j, "radius", s.radius, false);
        }
        if (k == "circle") {
            s.kind = Kind::Circle;
            return Vec2(j, "center", s.a) && Number(j, "radius", s.radius, true);
        }
        if (k == "polygon") {
            s.kind = Kind::Polygon;
            return Points(j, s.points, 3);
        }
        if (k == "line") {
            s.kind = Kind::Line;
            float width = 1.0f;
            if (!Points(j, s.points, 2) || !Number(j, "width", width, true)) return false;
            // Distances are measured from the centre line, so a width of 18 reaches 9 pixels to
            // each side.
            s.radius = width * 0.5f;
            return true;
        }
        if (k == "star") {
            glm::vec2 c;
            // For a star, "points" is a number of tips and not a list of coordinates.
            float count = 5, outer = 0, inner = 0, rotation = 0;
            if (!Vec2(j, "center", c) || !Number(j, "points", count, false) ||
                !Number(j, "outer", outer, true) || !Number(j, "inner", inner, true) ||
                !Number(j, "rotation", rotation, false))
                return false;
            int n = static_cast<int>(count);
            if (n < 2 || n > 256) return Fail("a star needs 2 to 256 points");
            s.kind = Kind::Polygon;
            // Corners alternate between the outer and inner radius, starting straight up at 90
            // degrees. Five tips make 10 corners, 36 degrees apart.
            for (int i = 0; i < n * 2; ++i) {
                float angle = (90.0f + rotation) * kPi / 180.0f + static_cast<float>(i) * kPi / n;
                float r = i % 2 == 0 ? outer : inner;
                s.points.push_back(c + r * glm::vec2(std::cos(angle), std::sin(angle)));
            }
            return true;
        }
        if (k == "arrow") {
            glm::vec2 from, to;
            float width = 8.0f, head = 0.0f, headWidth = 0.0f;
            if (!Vec2(j, "from", from) || !Vec2(j, "to", to) || !Number(j, "width", width, false) ||
                !Number(j, "head", head, false) || !Number(j, "headWidth", headWidth, false))
                return false;
            float length = glm::length(to - from);
            if (length <= 0.0f) return Fail("an arrow needs two different ends");
            // Zero or less means not given. With the default width of 8 the head becomes 20 long,
            // or the whole arrow if that is shorter, and 24 wide.
            if (head <= 0.0f) head = std::min(length, width * 2.5f);
            if (headWidth <= 0.0f) headWidth = width * 3.0f;
            // Here u points along the arrow and n is u turned a quarter to the left; the length
            // was found positive above.
            glm::vec2 u = (to - from) / length, n{-u.y, u.x};
            // A head given in the description may be longer than the arrow, so it is capped to
            // keep the neck from passing behind the start.
            glm::vec2 neck = to - u * std::min(head, length);
            s.kind = Kind::Polygon;
            // Seven corners: along one side of the shaft, out to the head, over the tip and back
            // along the other side.
            s.points = {from - n * width * 0.5f,     neck - n * width * 0.5f, neck - n * headWidth * 0.5f, to,
                        neck + n * headWidth * 0.5f, neck + n * width * 0.5f, from + n * width * 0.5f};
            return true;
        }
        return Fail("unknown shape \"" + k + "\"");
    }
};

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamping t keeps the nearest point on the segment, which is what gives lines their round
    // ends. Two equal ends would divide by zero, so t is 0 and the segment acts as a point.
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Signed distance in pixels: negative inside.
float Distance(const Shape& s, glm::vec2 p) {
    switch (s.kind) {
    case Kind::Rect: {
        glm::vec2 half = (s.b - s.a) * 0.5f;
        // The radius cannot exceed half the shorter side: a 40 by 20 rectangle with radius 15 gets
        // 10 and becomes a pill.
        float r = std::clamp(s.radius, 0.0f, std::min(half.x, half.y));
        // The point's offset from the centre, folded into one quadrant and measured against the
        // box shrunk by r. At the centre of a 96 by 96 rectangle with radius 28, q is (-20, -20)
        // and the result is 0 - 20 - 28 = -48.
        glm::vec2 q = glm::abs(p - (s.a + s.b) * 0.5f) - (half - glm::vec2(r));
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case Kind::Circle:
        return glm::length(p - s.a) - s.radius;
    case Kind::Line: {
        float d = 1e30f;
        // The nearest segment decides, so joints come out round and overlapping segments do not
        // add up.
        for (size_t i = 0; i + 1 < s.points.size(); ++i)
            d = std::min(d, SegmentDistance(p, s.points[i], s.points[i + 1]));
        return d - s.radius;
    }
    case Kind::Polygon: {
        float d = 1e30f;
        bool inside = false;
        size_t n = s.points.size();
        // Here j trails i by one, starting at the last corner, so the closing edge is included.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            glm::vec2 a = s.points[i], b = s.points[j];
            d = std::min(d, SegmentDistance(p, a, b));
            // Counts the edges to the right of the point; an odd number means inside. Comparing
            // with > at both ends counts a shared corner once and skips level edges, which would
            // divide by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -d : d;
    }
    }
    return 1e30f;
}

void Bounds(const Shape& s, glm::vec2& lo, glm::vec2& hi) {
    switch (s.kind) {
    case Kind::Rect:
        lo = glm::min(s.a, s.b);
        hi = glm::max(s.a, s.b);
        break;
    case Kind::Circle:
        lo = s.a - glm::vec2(s.radius);
        hi = s.a + glm::vec2(s.radius);
        break;
    // Lines and polygons: the box around the points, widened by the half width, which is 0 for a
    // polygon.
    default:
        lo = hi = s.points.front();
        for (auto& p : s.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        lo -= glm::vec2(s.radius);
        hi += glm::vec2(s.radius);
    }
    // Room for the outline and for the soft edge, which reaches half a pixel beyond the shape.
    lo -= glm::vec2(s.stroke + 1.0f);
    hi += glm::vec2(s.stroke + 1.0f);
}

void Paint(const Shape& s, int w, int h, std::vector<glm::vec4>& canvas) {
    glm::vec2 lo, hi;
    Bounds(s, lo, hi);
    // Cut to the canvas, so a shape that lies wholly off it gives an empty range and paints
    // nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(lo.x))),
        x1 = std::min(w - 1, static_cast<int>(std::ceil(hi.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(lo.y))),
        y1 = std::min(h - 1, static_cast<int>(std::ceil(hi.y)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Sampled at the pixel's centre, hence the half.
            float d = Distance(s, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // Turns the distance to the edge into the distance to a band around it: with stroke 4,
            // a point 1 pixel inside gives 1 - 2 = -1 and is painted, one 3 pixels inside gives 1
            // and is not.
            if (s.stroke > 0.0f) d = std::abs(d) - s.stroke * 0.5f;
            // The edge fades over one pixel: full at -0.5, half at 0 and nothing at 0.5, then
            // scaled by the colour's alpha.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * s.color.a;
            if (cover <= 0.0f) continue;
            glm::vec4& dst = canvas[static_cast<size_t>(y) * w + x];
            // Source over destination with colours not multiplied by alpha, hence the division.
            // Cover 0.5 on a clear pixel gives alpha 0.5 and the shape's pure colour; on an opaque
            // one it gives alpha 1 and an even mix. Cover is above 0 here, so outA is too.
            float outA = cover + dst.a * (1.0f - cover);
            glm::vec3 rgb = (glm::vec3(s.color.r, s.color.g, s.color.b) * cover +
                             glm::vec3(dst) * dst.a * (1.0f - cover)) /
                            outA;
            dst = {rgb, outA};
        }
}

} // namespace

std::shared_ptr<UiSprite> VectorSprite::Rasterize(std::string_view description, std::string name) {
    Parser parser{name, {}};
    // The last argument turns exceptions off: bad text gives a discarded value, which the first
    // check below turns into an error.
    json doc = json::parse(description.begin(), description.end(), nullptr, false);
    glm::vec2 size{0.0f};
    glm::vec4 border{0.0f};
    std::vector<Shape> shapes;
    auto parse = [&]() -> bool {
        if (doc.is_discarded() || !doc.is_object()) return parser.Fail("not a JSON object");
        if (!parser.Vec2(doc, "size", size)) return false;
        if (size.x < 1.0f || size.y < 1.0f || size.x > kMaxSide || size.y > kMaxSide)
            return parser.Fail("size out of range");
        if (auto b = doc.find("border"); b != doc.end()) {
            if (!b->is_array() || b->size() != 4) return parser.Fail("\"border\" needs [l, b, r, t]");
            for (int i = 0; i < 4; ++i) {
                if (!(*b)[i].is_number()) return parser.Fail("\"border\" needs numbers");
                // Negative borders are raised to 0 and not rejected.
                border[i] = std::max(0.0f, (*b)[i].get<float>());
            }
        }
        auto list = doc.find("shapes");
        if (list == doc.end() || !list->is_array()) return parser.Fail("missing \"shapes\"");
        if (list->size() > kMaxShapes) return parser.Fail("too many shapes");
        for (auto& j : *list) {
            Shape s;
            if (!parser.ParseShape(j, s)) return false;
            shapes.push_back(std::move(s));
        }
        return true;
    };
    bool ok = false;
    // Type and access errors of the JSON library arrive as exceptions and end in the same log line
    // as the parser's own.
    try {
        ok = parse();
    } catch (const json::exception& e) {
        ok = parser.Fail(e.what());
    }
    if (!ok) {
        Log::Error("[UiSprite] " + name + ": " + parser.error);
        return nullptr;
    }
    // Fractions are dropped, so 96.7 gives 96; the range check above keeps both sides at 1 or
    // more.
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Clear pixels are white and not black, so filtering across an edge does not pull in a dark
    // rim.
    std::vector<glm::vec4> canvas(static_cast<size_t>(w) * h, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    // Later shapes cover earlier ones.
    for (auto& s : shapes)
        Paint(s, w, h, canvas);
    // Rounded to the nearest byte: 0.5 becomes 127.5 and then 128. Row 0 of the canvas is the
    // bottom row for FromPixels, so y grows upwards in a description.
    std::vector<uint8_t> rgba(canvas.size() * 4);
    for (size_t i = 0; i < canvas.size(); ++i)
        for (int c = 0; c < 4; ++c)
            rgba[i * 4 + c] =
                static_cast<uint8_t>(std::lround(std::clamp(canvas[i][c], 0.0f, 1.0f) * 255.0f));
    return UiSprite::FromPixels(w, h, std::move(rgba), border, std::move(name));
}

} // namespace engine
