/*
 * Draws UI meshes into a floating-point RGBA buffer on the CPU. DrawCanvas feeds the indexed
 * triangles of each command to Triangle, which tests pixel centres, interpolates colour and
 * texture coordinates, and blends over what is already there. Commands are drawn in list order, so
 * later ones cover earlier ones. Row 0 of the buffer is the bottom of the image; TopDownRgba flips
 * the rows and converts to bytes for SavePng.
 */
#include "engine/ui/SoftwareUiRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/UiTexture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/vec4.hpp>

namespace engine {

namespace {

glm::vec4 Sample(const UiTexture* t, glm::vec2 uv) {
    // White leaves the vertex colour unchanged when the two are multiplied, so untextured shapes
    // need no path of their own.
    if (!t) return {1.0f, 1.0f, 1.0f, 1.0f};
    // Bilinear, clamped to the edge.
    float x = uv.x * static_cast<float>(t->Width()) - 0.5f, y = uv.y * static_cast<float>(t->Height()) - 0.5f;
    // Floor, unlike a plain cast, rounds down below zero and keeps the fractions between 0 and 1.
    // At uv.x = 0, x is -0.5, so x0 is -1 with a fraction of 0.5, and both columns clamp to column
    // 0.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto texel = [&](int tx, int ty) -> glm::vec4 {
        tx = std::clamp(tx, 0, t->Width() - 1);
        ty = std::clamp(ty, 0, t->Height() - 1);
        const uint8_t* p = &t->Pixels()[(static_cast<size_t>(ty) * t->Width() + tx) * t->BytesPerPixel()];
        // A single-channel texture supplies only coverage; the colour comes from the vertices.
        if (t->Format() == UiTextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    glm::vec4 a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
    return (a * (1.0f - fx) + b * fx) * (1.0f - fy) + (c * (1.0f - fx) + d * fx) * fy;
}

// Twice the signed area of the triangle a, b, p, positive when p lies to the left of the line from
// a to b. For (0,0), (4,0) and (0,4) it is 16.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Pixels exactly on a shared edge belong to one triangle only.
bool TopLeft(glm::vec2 a, glm::vec2 b) { return (a.y == b.y && b.x < a.x) || b.y < a.y; }

} // namespace

// A size below 1 becomes 1, so the buffer always holds at least one pixel. It starts as
// transparent black.
SoftwareUiRenderer::SoftwareUiRenderer(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)),
      _rgba(static_cast<size_t>(_width) * _height * 4, 0.0f) {}

void SoftwareUiRenderer::Clear(const Color& color) {
    for (size_t i = 0; i < _rgba.size(); i += 4) {
        _rgba[i] = color.r;
        _rgba[i + 1] = color.g;
        _rgba[i + 2] = color.b;
        _rgba[i + 3] = color.a;
    }
}

void SoftwareUiRenderer::DrawCanvas(const UiDrawList& list) {
    if (!list.screenSpace) return;
    const UiMesh& m = list.mesh;
    for (const UiDrawCommand& cmd : list.commands) {
        // A command's range is cut to the indices that exist, and the loop drops an incomplete
        // last triangle: 7 indices draw two.
        size_t end = std::min<size_t>(cmd.firstIndex + cmd.indexCount, m.indices.size());
        for (size_t i = cmd.firstIndex; i + 3 <= end; i += 3)
            Triangle(m.vertices[m.indices[i]], m.vertices[m.indices[i + 1]], m.vertices[m.indices[i + 2]],
                     cmd.texture);
    }
}

void SoftwareUiRenderer::Triangle(const UiVertex& va, const UiVertex& vb, const UiVertex& vc,
                                  const UiTexture* texture) {
    glm::vec2 a{va.position}, b{vb.position}, c{vc.position};
    const UiVertex *pa = &va, *pb = &vb, *pc = &vc;
    float area = Edge(a, b, c);
    // A triangle with almost no area covers nothing useful, and its area is a divisor below.
    if (std::abs(area) < 1e-12f) return;
    // The inside test expects positive weights, so the opposite winding is turned round. The
    // vertex pointers swap along with the positions, or colours and coordinates would go to the
    // wrong corners.
    if (area < 0.0f) {
        std::swap(b, c);
        std::swap(pb, pc);
        area = -area;
    }
    // The box is limited to the buffer, so a triangle wholly outside gives an empty loop.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(_width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(_height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    bool tl0 = TopLeft(b, c), tl1 = TopLeft(c, a), tl2 = TopLeft(a, b);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Each weight comes from the edge opposite its vertex. After division by the area they
            // sum to 1.
            float w0 = Edge(b, c, p), w1 = Edge(c, a, p), w2 = Edge(a, b, p);
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            // Without this rule a translucent quad would show its diagonal, because pixels on the
            // shared edge would be blended twice.
            if ((w0 == 0.0f && !tl0) || (w1 == 0.0f && !tl1) || (w2 == 0.0f && !tl2)) continue;
            w0 /= area;
            w1 /= area;
            w2 /= area;
            glm::vec2 uv = pa->uv * w0 + pb->uv * w1 + pc->uv * w2;
            glm::vec4 col = glm::vec4(pa->color.r, pa->color.g, pa->color.b, pa->color.a) * w0 +
                            glm::vec4(pb->color.r, pb->color.g, pb->color.b, pb->color.a) * w1 +
                            glm::vec4(pc->color.r, pc->color.g, pc->color.b, pc->color.a) * w2;
            glm::vec4 src = col * Sample(texture, uv);
            if (src.a <= 0.0f) continue;
            float* dst = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
            // Source-over blending with colours not premultiplied by alpha, hence the division by
            // the resulting alpha. White at 0.5 over opaque black gives grey 0.5 with alpha 1;
            // over a transparent pixel it stays white with alpha 0.5.
            float outA = src.a + dst[3] * (1.0f - src.a);
            for (int k = 0; k < 3; ++k)
                dst[k] = outA > 0.0f ? (src[k] * src.a + dst[k] * dst[3] * (1.0f - src.a)) / outA : 0.0f;
            dst[3] = outA;
        }
}

// Takes y from the bottom row up; positions outside the buffer read as Color::Clear.
Color SoftwareUiRenderer::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear;
    const float* p = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> SoftwareUiRenderer::TopDownRgba() const {
    std::vector<uint8_t> out(static_cast<size_t>(_width) * _height * 4);
    // Row 0 goes to the last output row. Values are clamped before scaling so that they fit a
    // byte, and 0.5 becomes 128.
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width * 4; ++x)
            out[static_cast<size_t>(_height - 1 - y) * _width * 4 + x] = static_cast<uint8_t>(
                std::lround(std::clamp(_rgba[static_cast<size_t>(y) * _width * 4 + x], 0.0f, 1.0f) * 255.0f));
    return out;
}

bool SoftwareUiRenderer::SavePng(const std::string& path) const {
    std::vector<uint8_t> pixels = TopDownRgba();
    // The last argument is the length of a row in bytes: four per pixel, with no padding.
    if (!stbi_write_png(path.c_str(), _width, _height, 4, pixels.data(), _width * 4)) {
        Log::Error("[UI] cannot write " + path);
        return false;
    }
    return true;
}

} // namespace engine
