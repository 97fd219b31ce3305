/*
 * Turns a sprite into one quad: it sizes the rectangle in world units, places it around the pivot,
 * skips it when it is not visible, then adds four tinted vertices and two triangles to the draw
 * list. The vertices and triangles go between BeginDynamic and EndDynamic.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

namespace {
const auto regSprite = Reflect<Sprite>("Sprite")
                           .Field("texture", &Sprite::texture)
                           .Field("rect", &Sprite::rect)
                           .Field("pivot", &Sprite::pivot)
                           .Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
const auto reg = Reflect<SpriteRenderer>("SpriteRenderer")
                     .Base<Renderer>()
                     .Field("sprite", &SpriteRenderer::sprite)
                     .Field("color", &SpriteRenderer::color)
                     .Field("flipX", &SpriteRenderer::flipX)
                     .Field("flipY", &SpriteRenderer::flipY);
} // namespace

Vector2 SpriteRenderer::Size() const {
    Vector4 r = sprite.PixelRect();
    // Falls back to 100 to avoid dividing by zero: 256 pixels then give 2.56 units.
    float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
    return {r.z / ppu, r.w / ppu};
}

void SpriteRenderer::Collect(DrawList& list) {
    Vector2 size = Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const Matrix4& model = GetTransform()->LocalToWorld();
    // The pivot lands on the transform's origin: size 2 by 4 with pivot (0.5, 0) spans x from -1
    // to 1 and y from 0 to 4.
    Vector2 lo = -sprite.pivot * size;
    Vector2 hi = lo + size;
    Vector3 corners[4] = {
        Vector3(model * Vector4(lo.x, lo.y, 0, 1)), Vector3(model * Vector4(hi.x, lo.y, 0, 1)),
        Vector3(model * Vector4(hi.x, hi.y, 0, 1)), Vector3(model * Vector4(lo.x, hi.y, 0, 1))};
    // The midpoint of a diagonal is the quad's centre, and half its length serves as the culling
    // radius.
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    if (!list.Visible(centre, glm::length(corners[2] - corners[0]) * 0.5f)) return;

    Vector4 r = sprite.PixelRect();
    float tw = sprite.texture ? static_cast<float>(sprite.texture->Width()) : 1.0f;
    float th = sprite.texture ? static_cast<float>(sprite.texture->Height()) : 1.0f;
    // Texture rows are stored top-down, so v runs from the top of the image.
    float u0 = r.x / tw, u1 = (r.x + r.z) / tw;
    // For a texture 100 high, a rect with y 0 and height 25 gives v0 = 1 and v1 = 0.75, the last
    // rows stored.
    float v0 = 1.0f - r.y / th, v1 = 1.0f - (r.y + r.w) / th;
    // Flipping swaps texture coordinates and not corners, so the sprite keeps its place around the
    // pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);

    Color tint = color;
    if (const Material* m = SharedMaterial())
        tint = {tint.r * m->color.r, tint.g * m->color.g, tint.b * m->color.b, tint.a * m->color.a};
    auto shading = sprite.texture ? DrawList::Shading::Textured : DrawList::Shading::Plain;
    list.BeginDynamic(shading, sprite.texture, centre);
    uint32_t a = list.AddVertex(corners[0], tint, {u0, v0});
    uint32_t b = list.AddVertex(corners[1], tint, {u1, v0});
    uint32_t c = list.AddVertex(corners[2], tint, {u1, v1});
    uint32_t d = list.AddVertex(corners[3], tint, {u0, v1});
    list.AddTriangle(a, b, c);
    list.AddTriangle(a, c, d);
    list.EndDynamic();
}

} // namespace engine
