/*
 * Turns a sprite or a plain colour into the mesh of a UI rectangle. Setters store a value and mark
 * the graphic dirty; those that bear on the preferred size or the way the picture fits also mark
 * the layout dirty. BuildMesh first settles the area to draw, then emits one quad, up to nine
 * quads for a sliced border, or a part of the area for a fill. Partial radial fills are built as a
 * fan of vertices around an origin point, with texture coordinates taken from each vertex's place
 * in the whole area.
 */
#include "engine/ui/UiImage.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSprite.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

const auto regType = ReflectEnum<UiImage::Type>("UiImage.Type")
                         .Value("Simple", UiImage::Type::Simple)
                         .Value("Sliced", UiImage::Type::Sliced)
                         .Value("Filled", UiImage::Type::Filled);
const auto regFill = ReflectEnum<UiImage::FillMethod>("UiImage.FillMethod")
                         .Value("Horizontal", UiImage::FillMethod::Horizontal)
                         .Value("Vertical", UiImage::FillMethod::Vertical)
                         .Value("Radial90", UiImage::FillMethod::Radial90)
                         .Value("Radial180", UiImage::FillMethod::Radial180)
                         .Value("Radial360", UiImage::FillMethod::Radial360);
const auto reg = Reflect<UiImage>("UiImage")
                     .Base<Graphic>()
                     .Property("sprite", &UiImage::GetSprite, &UiImage::SetSprite)
                     .Property("type", &UiImage::GetType, &UiImage::SetType)
                     .Property("fillMethod", &UiImage::GetFillMethod, &UiImage::SetFillMethod)
                     .Property("fillOrigin", &UiImage::FillOrigin, &UiImage::SetFillOrigin)
                     .Property("fillAmount", &UiImage::FillAmount, &UiImage::SetFillAmount)
                     .Property("fillClockwise", &UiImage::FillClockwise, &UiImage::SetFillClockwise)
                     .Property("preserveAspect", &UiImage::PreserveAspect, &UiImage::SetPreserveAspect)
                     .Property("pixelsPerUnitMultiplier", &UiImage::PixelsPerUnitMultiplier,
                               &UiImage::SetPixelsPerUnitMultiplier);

constexpr float kPi = 3.14159265358979323846f;

glm::vec4 UvOf(const UiSprite* sprite) {
    return sprite ? sprite->UvRect() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
}

// `r` must be the whole drawn area, not the part being filled: the coordinates come from where `p`
// lies in it, so a partial fill crops the picture instead of squeezing it. The tiny minimum size
// avoids a division by zero.
UiVertex At(glm::vec2 p, const Rect& r, glm::vec4 uv, const Color& color) {
    glm::vec2 t = (p - r.Min()) / glm::max(r.Size(), glm::vec2(1e-6f));
    return {{p.x, p.y, 0.0f}, {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y}, color};
}

// Where a ray from `o` (inside or on the rectangle) leaves it.
glm::vec2 Exit(const Rect& r, glm::vec2 o, glm::vec2 d) {
    // Takes the nearest of the edges the ray heads for; an axis it hardly moves along is skipped.
    // From the middle of a 100 x 50 rectangle at 45 degrees, the top is met before the right side,
    // at (75, 50).
    float t = 1e30f;
    if (d.x > 1e-7f) t = std::min(t, (r.x + r.width - o.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, (r.x - o.x) / d.x);
    if (d.y > 1e-7f) t = std::min(t, (r.y + r.height - o.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, (r.y - o.y) / d.y);
    return o + d * std::max(t, 0.0f);
}

glm::vec2 Direction(float degrees) {
    return {std::cos(degrees * kPi / 180.0f), std::sin(degrees * kPi / 180.0f)};
}

} // namespace

void UiImage::SetSprite(std::shared_ptr<const UiSprite> sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    SetDirty();
    // The preferred size follows the picture.
    Canvas::MarkLayoutDirty(GetGameObject());
}
void UiImage::SetType(Type type) {
    _type = type;
    SetDirty();
    Canvas::MarkLayoutDirty(GetGameObject());
}
void UiImage::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    SetDirty();
}
void UiImage::SetFillOrigin(int origin) {
    _fillOrigin = origin;
    SetDirty();
}
void UiImage::SetFillAmount(float amount) {
    // NaN has to be caught first: clamp would hand it back, and as it equals nothing, the test
    // below would never see an unchanged value.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    SetDirty();
}
void UiImage::SetFillClockwise(bool clockwise) {
    _fillClockwise = clockwise;
    SetDirty();
}
void UiImage::SetPreserveAspect(bool on) {
    _preserveAspect = on;
    SetDirty();
    Canvas::MarkLayoutDirty(GetGameObject());
}
void UiImage::SetPixelsPerUnitMultiplier(float value) {
    // The value is used as a divisor, so zero and negative input is raised to 0.01.
    _pixelsPerUnit = std::max(value, 0.01f);
    SetDirty();
    Canvas::MarkLayoutDirty(GetGameObject());
}

void UiImage::SetNativeSize() {
    if (!_sprite) return;
    RectTransform* rt = GetRectTransform();
    // With both anchors at one point the size delta is the size itself, not an addition to the
    // anchored span. A 200 x 100 sprite at 2 pixels per unit becomes 100 x 50.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(_sprite->Size() / _pixelsPerUnit);
}

const UiTexture* UiImage::Texture() const { return _sprite ? _sprite->Texture() : nullptr; }

float UiImage::PreferredWidth() const { return _sprite ? _sprite->Size().x / _pixelsPerUnit : 0.0f; }
float UiImage::PreferredHeight() const { return _sprite ? _sprite->Size().y / _pixelsPerUnit : 0.0f; }

// Shrinks one side to the sprite's proportions and shares out the spare room by the pivot. A 200 x
// 100 sprite in a 300 x 300 rectangle is drawn 150 high, and with a pivot of 0.5 it moves up by
// 75. Sliced images are left out, since their middle is meant to stretch.
Rect UiImage::DrawRect() const {
    Rect r = GetRectTransform()->GetRect();
    if (!_preserveAspect || !_sprite || _type == Type::Sliced) return r;
    glm::vec2 s = _sprite->Size();
    if (s.x <= 0.0f || s.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    float spriteRatio = s.x / s.y, rectRatio = r.width / r.height;
    glm::vec2 pivot = GetRectTransform()->Pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void UiImage::BuildMesh(UiMesh& mesh) {
    Rect r = DrawRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    // Sliced without a sprite or without a border falls through to the single quad below, so
    // BuildSliced can rely on having a sprite.
    if (_type == Type::Sliced && _sprite && _sprite->Border() != glm::vec4(0.0f)) return BuildSliced(mesh, r);
    if (_type == Type::Filled) return BuildFilled(mesh, r);
    glm::vec4 uv = UvOf(_sprite.get());
    mesh.AddQuad(r.Min(), r.Max(), {uv.x, uv.y}, {uv.z, uv.w}, GetColor());
}

void UiImage::BuildSliced(UiMesh& mesh, const Rect& r) {
    glm::vec4 border = _sprite->Border(); // left, bottom, right, top in sprite pixels
    glm::vec4 uv = _sprite->UvRect();
    glm::vec2 texel = glm::vec2(uv.z - uv.x, uv.w - uv.y) / glm::max(_sprite->Size(), glm::vec2(1.0f));
    // From here `b` is the border in canvas units, for positions, while `border` stays in sprite
    // pixels, for texture coordinates.
    glm::vec4 b = border / _pixelsPerUnit;
    // Borders larger than the rectangle shrink together.
    float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
    // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, which leaves the
    // middle column no width.
    float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    // These use the unscaled border, so a shrunken corner still shows its whole picture, only
    // smaller.
    float us[4] = {uv.x, uv.x + border.x * texel.x, uv.z - border.z * texel.x, uv.z};
    float vs[4] = {uv.y, uv.y + border.y * texel.y, uv.w - border.w * texel.y, uv.w};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Skips columns and rows without extent, such as a side with no border.
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
            mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]},
                         GetColor());
        }
}

void UiImage::BuildFilled(UiMesh& mesh, const Rect& r) {
    if (_fillAmount <= 0.0f) return;
    glm::vec4 uv = UvOf(_sprite.get());
    const Color& color = GetColor();
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 lo = r.Min(), hi = r.Max();
        float length = (hi[axis] - lo[axis]) * _fillAmount;
        // Origin 1 holds the right or top end still, and any other value the left or bottom. A
        // width of 200 filled to 0.25 keeps the last 50 or the first 50.
        if (_fillOrigin == 1)
            lo[axis] = hi[axis] - length;
        else
            hi[axis] = lo[axis] + length;
        UiVertex a = At(lo, r, uv, color), b = At(hi, r, uv, color);
        mesh.AddQuad(lo, hi, a.uv, b.uv, color);
        return;
    }
    // A full radial fill is simply the whole rectangle; as a fan, its first and last rays could
    // coincide.
    if (_fillAmount >= 1.0f) {
        mesh.AddQuad(r.Min(), r.Max(), {uv.x, uv.y}, {uv.z, uv.w}, color);
        return;
    }
    // The filled part is the rectangle cut by a sector around an origin point.
    glm::vec2 lo = r.Min(), hi = r.Max(), c = r.Center();
    int origin = std::clamp(_fillOrigin, 0, 3);
    glm::vec2 o;
    float low = 0.0f, range = 360.0f; // the swept angles, counter-clockwise from `low`
    if (_fillMethod == FillMethod::Radial90) {
        const glm::vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        // The angle at which the inside of the rectangle begins, counter-clockwise, seen from each
        // corner: from the top left it lies between 270 and 360.
        const float lows[4] = {0.0f, 270.0f, 180.0f, 90.0f};
        o = corners[origin];
        low = lows[origin];
        range = 90.0f;
    } else {
        const glm::vec2 edges[4] = {{c.x, lo.y}, {lo.x, c.y}, {c.x, hi.y}, {hi.x, c.y}};
        const float outward[4] = {270.0f, 180.0f, 90.0f, 0.0f};
        if (_fillMethod == FillMethod::Radial180) {
            o = edges[origin];
            // A quarter turn on from pointing outwards runs along the edge, so the half turn that
            // follows sweeps the inside.
            low = outward[origin] + 90.0f;
            range = 180.0f;
        } else {
            o = c;
            low = outward[origin];
            range = 360.0f;
        }
    }
    // Clockwise starts at the counter-clockwise end of the range and sweeps back.
    float sweep = range * _fillAmount;
    // Radial360 from the top, clockwise, at 0.25: low is 90, so the start is 450, which points up,
    // and a sweep of 90 ends at 360, pointing right. The top right quarter is filled.
    float start = _fillClockwise ? low + range : low;
    float dir = _fillClockwise ? -1.0f : 1.0f;

    // The fan's order is the origin, the point where the start ray leaves, the corners passed on
    // the way, then the point where the end ray leaves.
    std::vector<UiVertex> fan{At(o, r, uv, color), At(Exit(r, o, Direction(start)), r, uv, color)};
    struct Corner {
        float t;
        glm::vec2 p;
    };
    std::vector<Corner> between;
    for (glm::vec2 p :
         {glm::vec2(lo.x, lo.y), glm::vec2(lo.x, hi.y), glm::vec2(hi.x, hi.y), glm::vec2(hi.x, lo.y)}) {
        glm::vec2 d = p - o;
        // For Radial90 the origin is itself a corner, and it has no angle from itself.
        if (glm::length(d) < 1e-5f) continue;
        float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
        // Degrees travelled from the start in the direction of the sweep. fmod keeps the sign, so
        // negative results are moved up into 0..360. In the example above, a square's top right
        // corner at 45 gives 405, thus 45, which is within the sweep of 90.
        float t = std::fmod(dir * (angle - start), 360.0f);
        if (t < 0.0f) t += 360.0f;
        // Corners lying on the start or end ray are dropped, as the ray's own exit point already
        // stands there.
        if (t > 1e-4f && t < sweep - 1e-4f) between.push_back({t, p});
    }
    // The corners were visited in a fixed order; the fan needs them in the order of the sweep, or
    // its triangles would overlap.
    std::sort(between.begin(), between.end(), [](const Corner& a, const Corner& b) { return a.t < b.t; });
    for (auto& k : between)
        fan.push_back(At(k.p, r, uv, color));
    fan.push_back(At(Exit(r, o, Direction(start + dir * sweep)), r, uv, color));
    mesh.AddFan(fan);
}

} // namespace engine
