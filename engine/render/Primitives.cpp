/*
 * Generates the vertices and indices of the basic shapes. A shape function adds vertices to a
 * Builder, links them with Grid, Tri or Cap, and ends in Finish, which settles the winding and
 * creates the Mesh. Shape code may therefore list triangles in either winding, but its normals
 * must point outwards. Shared builds a default-sized shape on first request and hands out that
 * same object afterwards.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace engine {

namespace {

// Finish moves both lists into the mesh, so a Builder serves for one mesh only.
struct Builder {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        vertices.push_back({p, n, uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // A grid of (cols + 1) x (rows + 1) vertices starting at `first`, row by row.
    void Grid(uint32_t first, int cols, int rows) {
        // With first 10 and two columns a row holds three vertices, so column 1 of row 2 is 10 + 2
        // * 3 + 1 = 17. Vertices must have been added in exactly this order.
        auto at = [&](int c, int r) { return first + static_cast<uint32_t>(r * (cols + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                Tri(at(c, r), at(c + 1, r), at(c + 1, r + 1));
                Tri(at(c, r), at(c + 1, r + 1), at(c, r + 1));
            }
    }

    // Turns every triangle so that it faces the way its vertex normals point. In this
    // left-handed frame a triangle seen counter-clockwise has its cross product pointing
    // away from the viewer.
    std::shared_ptr<Mesh> Finish(const char* name) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vertex& a = vertices[indices[i]];
            const Vertex& b = vertices[indices[i + 1]];
            const Vertex& c = vertices[indices[i + 2]];
            Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Cap shows both cases: its triangles have a cross product along -Y, so the upward cap
            // is kept and the downward one has two indices swapped.
            if (glm::dot(face, a.normal + b.normal + c.normal) > 0.0f)
                std::swap(indices[i + 1], indices[i + 2]);
        }
        // Degenerate triangles (at poles and apexes) carry no area and stay as they are.
        auto mesh = std::make_shared<Mesh>(name);
        mesh->Set(std::move(vertices), std::move(indices));
        return mesh;
    }
};

constexpr float Tau = 2.0f * Math::Pi;

// Angle 0 lies on +X and a quarter turn on +Z.
Vector3 Ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// A disc cap at height y facing up or down.
void Cap(Builder& b, float radius, float y, int slices, bool up) {
    Vector3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    uint32_t centre = b.Add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    // The rim gets its own vertices even where a wall already has some there, because the cap's
    // normal is vertical; this makes the edge hard. Taking the start index here lets a cap follow
    // any other geometry in the builder.
    uint32_t first = static_cast<uint32_t>(b.vertices.size());
    for (int i = 0; i <= slices; ++i) {
        float a = Tau * static_cast<float>(i) / static_cast<float>(slices);
        b.Add(Ring(a, radius, y), n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < slices; ++i)
        b.Tri(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1));
}

} // namespace

// With radius 0 each axis has just the two coordinates -size/2 and size/2, so the box has 4
// vertices on each of 6 faces, 24 in all, with flat normals.
std::shared_ptr<Mesh> Primitives::Cube(float size) { return RoundedBox(Vector3(size), 0.0f, 0); }

std::shared_ptr<Mesh> Primitives::RoundedBox(Vector3 size, float radius, int segments) {
    Vector3 half = glm::max(size * 0.5f, Vector3(0.0f));
    // Limiting the radius to the smallest half extent keeps `inner` from going negative: size (2,
    // 1, 4) with radius 0.8 uses 0.5.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = radius > 0.0f ? std::clamp(segments, 1, 16) : 0;
    Vector3 inner = half - Vector3(radius);

    // Grid coordinates along one axis: the flat middle plus the arcs of both edges.
    auto coords = [&](float h, float in) {
        // Half extent 0.5, radius 0.1 and 3 segments give -0.5, -0.487, -0.45, -0.4 and the same
        // four mirrored. The sine packs the lines closer towards the outer edge, and the gap
        // between -0.4 and 0.4 is the flat middle.
        std::vector<float> out;
        for (int i = segments; i >= 0; --i)
            out.push_back(-in - (radius > 0.0f ? radius * std::sin(0.5f * Math::Pi * i / segments) : 0.0f));
        for (int i = 0; i <= segments; ++i)
            out.push_back(in + (radius > 0.0f ? radius * std::sin(0.5f * Math::Pi * i / segments) : 0.0f));
        (void)h;
        return out;
    };
    const std::vector<float> axis[3] = {coords(half.x, inner.x), coords(half.y, inner.y),
                                        coords(half.z, inner.z)};

    Builder b;
    for (int face = 0; face < 6; ++face) {
        // Faces 0 and 1 are +X and -X, then come Y and Z. Taking the next two axes modulo 3 lets
        // one loop body serve all six.
        int n = face / 2; // the axis the face looks along
        float sign = face % 2 == 0 ? 1.0f : -1.0f;
        int u = (n + 1) % 3, v = (n + 2) % 3; // the two axes across it
        Vector3 faceNormal(0.0f);
        faceNormal[n] = sign;
        uint32_t first = static_cast<uint32_t>(b.vertices.size());
        const auto& us = axis[u];
        const auto& vs = axis[v];
        for (size_t j = 0; j < vs.size(); ++j)
            for (size_t i = 0; i < us.size(); ++i) {
                Vector3 p(0.0f);
                p[n] = sign * half[n];
                p[u] = us[i];
                p[v] = vs[j];
                // The point on the sharp box is pulled to the nearest point of the inner box, then
                // pushed out by the radius. For half extent 0.5 and radius 0.1, (0.5, 0.5, 0.4)
                // has core (0.4, 0.4, 0.4) and normal (0.707, 0.707, 0), and ends at (0.471,
                // 0.471, 0.4). Neighbouring faces compute the same border positions, so no gap
                // opens.
                Vector3 core = glm::clamp(p, -inner, inner);
                Vector3 d = p - core;
                float len = glm::length(d);
                // Without rounding the point is its own core and d has no length, so the face's
                // normal is used.
                Vector3 normal = len > 1e-6f ? d / len : faceNormal;
                Vector3 pos = radius > 0.0f ? core + normal * radius : p;
                Vector2 uv((us[i] / size[u]) + 0.5f, (vs[j] / size[v]) + 0.5f);
                b.Add(pos, normal, uv);
            }
        b.Grid(first, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1);
    }
    return b.Finish(radius > 0.0f ? "RoundedBox" : "Cube");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int slices, int stacks) {
    // Fewer slices or stacks would enclose no volume.
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    Builder b;
    for (int s = 0; s <= stacks; ++s) {
        float phi = Math::Pi * static_cast<float>(s) / static_cast<float>(stacks); // 0 at the top
        // The last column repeats the first position with U at 1, so the texture does not run
        // backwards across the seam. The defaults give 17 rows of 25 vertices.
        for (int i = 0; i <= slices; ++i) {
            float theta = Tau * static_cast<float>(i) / static_cast<float>(slices);
            Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.Add(n * radius, n, {static_cast<float>(i) / slices, 1.0f - static_cast<float>(s) / stacks});
        }
    }
    b.Grid(0, slices, stacks);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int slices, int capStacks) {
    slices = std::max(slices, 3);
    capStacks = std::max(capStacks, 1);
    // Half the length of the straight part: 0.5 for the defaults. A height below twice the radius
    // gives 0, which leaves a sphere of the full radius, taller than the height asked for.
    float middle = std::max(0.0f, height * 0.5f - radius);
    Builder b;
    // Rows from the top pole down: the upper cap, then the lower cap shifted down; the
    // two equator rows make the straight part.
    int rows = 0;
    for (int half = 0; half < 2; ++half)
        for (int s = 0; s <= capStacks; ++s) {
            // The first half runs from 0 to 90 degrees and the second from 90 to 180, so the
            // equator occurs twice, once at each end of the straight part. With 6 cap stacks that
            // makes 14 rows and 13 bands.
            float phi = 0.5f * Math::Pi * (static_cast<float>(s) / capStacks + static_cast<float>(half));
            float y = half == 0 ? middle : -middle;
            for (int i = 0; i <= slices; ++i) {
                float theta = Tau * static_cast<float>(i) / static_cast<float>(slices);
                Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
                Vector3 p = n * radius + Vector3(0.0f, y, 0.0f);
                // V follows the actual height, so the texture keeps an even vertical scale over
                // caps and middle.
                b.Add(p, n, {static_cast<float>(i) / slices, p.y / std::max(height, 1e-6f) + 0.5f});
            }
            ++rows;
        }
    b.Grid(0, slices, rows - 1);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int slices) {
    slices = std::max(slices, 3);
    float h = height * 0.5f;
    Builder b;
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i <= slices; ++i) {
            float a = Tau * static_cast<float>(i) / static_cast<float>(slices);
            Vector3 n(std::cos(a), 0.0f, std::sin(a));
            b.Add(Ring(a, radius, r == 0 ? h : -h), n,
                  {static_cast<float>(i) / slices, r == 0 ? 1.0f : 0.0f});
        }
    // Grid starts at index 0, so the wall must be added before the caps.
    b.Grid(0, slices, 1);
    Cap(b, radius, h, slices, true);
    Cap(b, radius, -h, slices, false);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int slices) {
    slices = std::max(slices, 3);
    float h = height * 0.5f;
    // The normal (1, slope) is perpendicular to the side line (radius, -height): radius 0.5 and
    // height 1 give 0.5 - 0.5 = 0. A flat cone avoids the division.
    float slope = height > 0.0f ? radius / height : 0.0f;
    Builder b;
    for (int i = 0; i < slices; ++i) {
        // One apex vertex per side keeps the shading smooth around the cone.
        float a0 = Tau * static_cast<float>(i) / slices, a1 = Tau * static_cast<float>(i + 1) / slices;
        // All sides meet at the tip, so each apex vertex takes the normal halfway between its two
        // edges.
        float am = 0.5f * (a0 + a1);
        auto normal = [&](float a) { return glm::normalize(Vector3(std::cos(a), slope, std::sin(a))); };
        uint32_t apex = b.Add({0.0f, h, 0.0f}, normal(am), {0.5f, 1.0f});
        uint32_t p0 = b.Add(Ring(a0, radius, -h), normal(a0), {static_cast<float>(i) / slices, 0.0f});
        uint32_t p1 = b.Add(Ring(a1, radius, -h), normal(a1), {static_cast<float>(i + 1) / slices, 0.0f});
        b.Tri(apex, p0, p1);
    }
    Cap(b, radius, -h, slices, false);
    return b.Finish("Cone");
}

std::shared_ptr<Mesh> Primitives::Plane(float size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    for (int r = 0; r <= subdivisions; ++r)
        for (int c = 0; c <= subdivisions; ++c) {
            // Size 10 with 5 subdivisions gives 36 vertices and cells 2 units wide.
            float u = static_cast<float>(c) / subdivisions, v = static_cast<float>(r) / subdivisions;
            b.Add({(u - 0.5f) * size, 0.0f, (v - 0.5f) * size}, {0.0f, 1.0f, 0.0f}, {u, v});
        }
    b.Grid(0, subdivisions, subdivisions);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Primitives::Quad(float size) {
    Builder b;
    float h = size * 0.5f;
    Vector3 n(0.0f, 0.0f, -1.0f);
    // The order is bottom row, then top row, as Grid expects.
    b.Add({-h, -h, 0.0f}, n, {0.0f, 0.0f});
    b.Add({h, -h, 0.0f}, n, {1.0f, 0.0f});
    b.Add({-h, h, 0.0f}, n, {0.0f, 1.0f});
    b.Add({h, h, 0.0f}, n, {1.0f, 1.0f});
    b.Grid(0, 1, 1);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Primitives::Torus(float radius, float tubeRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    Builder b;
    for (int s = 0; s <= segments; ++s) {
        float a = Tau * static_cast<float>(s) / segments;
        Vector3 centre = Ring(a, radius, 0.0f);
        Vector3 out(std::cos(a), 0.0f, std::sin(a));
        for (int i = 0; i <= sides; ++i) {
            float t = Tau * static_cast<float>(i) / sides;
            // `out` is perpendicular to Y, so n has unit length. t = 0 is the outermost point and
            // half a turn the innermost: 0.65 and 0.35 from the axis with the defaults.
            Vector3 n = out * std::cos(t) + Vector3(0.0f, std::sin(t), 0.0f);
            b.Add(centre + n * tubeRadius, n,
                  {static_cast<float>(s) / segments, static_cast<float>(i) / sides});
        }
    }
    // One row is a ring around the tube, so `sides` is the column count; swapping the two would
    // link the wrong vertices.
    b.Grid(0, sides, segments);
    return b.Finish("Torus");
}

std::shared_ptr<Mesh> Primitives::Shared(std::string_view name) {
    // The transparent comparator lets find take the string_view without building a string. Callers
    // receive the same Mesh, so changing it changes it for all of them.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> mesh;
    if (name == "Cube")
        mesh = Cube();
    else if (name == "RoundedBox")
        mesh = RoundedBox();
    else if (name == "Sphere")
        mesh = Sphere();
    else if (name == "Capsule")
        mesh = Capsule();
    else if (name == "Cylinder")
        mesh = Cylinder();
    else if (name == "Cone")
        mesh = Cone();
    else if (name == "Plane")
        mesh = Plane();
    else if (name == "Quad")
        mesh = Quad();
    else if (name == "Torus")
        mesh = Torus();
    // Unknown names are not stored, so they cannot fill the cache.
    if (mesh) cache.emplace(std::string(name), mesh);
    return mesh;
}

} // namespace engine
