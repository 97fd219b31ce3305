/*
 * Stores a list of points and, on Collect, turns them into a camera-facing strip of triangles in
 * the draw list. Collect first measures the line in world space for its length and bounds, leaves
 * if it is out of view, then emits two vertices per point and joins them to the previous pair.
 * Both early exits come before BeginDynamic, so neither leaves a batch open.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

namespace {
const auto reg = Reflect<LineRenderer>("LineRenderer")
                     .Base<Renderer>()
                     .Field("useWorldSpace", &LineRenderer::useWorldSpace)
                     .Field("widthMultiplier", &LineRenderer::widthMultiplier)
                     .Field("widthCurve", &LineRenderer::widthCurve)
                     .Field("colorGradient", &LineRenderer::colorGradient)
                     .Property("positions", &LineRenderer::Positions, &LineRenderer::SetPositions);
}

void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < PositionCount()) _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _positions[static_cast<size_t>(index)] : Vector3(0.0f);
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return _positions;
    std::vector<Vector3> out;
    out.reserve(_positions.size());
    for (const Vector3& p : _positions)
        out.push_back(GetTransform()->TransformPoint(p));
    return out;
}

void LineRenderer::Collect(DrawList& list) {
    if (_positions.size() < 2 || widthMultiplier <= 0.0f) return;
    std::vector<Vector3> points = WorldPositions();

    Vector3 lo = points[0], hi = points[0];
    // Distance along the line from the start to each point. Points at x = 0, 1 and 4 give 0, 1 and
    // 4, and so t = 0, 0.25 and 1 below.
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
    }
    float maxWidth = widthMultiplier;
    for (auto& k : widthCurve.Keys())
        maxWidth = std::max(maxWidth, widthMultiplier * k.value);
    Vector3 centre = (lo + hi) * 0.5f;
    // Bounding sphere of the points, padded by the largest key width; at a key the ribbon itself
    // reaches only half that key's width to each side.
    if (!list.Visible(centre, glm::length(hi - lo) * 0.5f + maxWidth)) return;

    Color tint = Color::White;
    if (const Material* m = SharedMaterial()) tint = m->color;
    const float total = along.back();
    const Vector3 eye = list.GetView().position;

    list.BeginDynamic(DrawList::Shading::Plain, nullptr, centre);
    uint32_t previous[2] = {0, 0};
    for (size_t i = 0; i < points.size(); ++i) {
        // The ribbon's across-direction is square to both the line and the view.
        Vector3 tangent = i == 0                   ? points[1] - points[0]
                          : i + 1 == points.size() ? points[i] - points[i - 1]
                                                   : points[i + 1] - points[i - 1];
        Vector3 side = glm::cross(tangent, eye - points[i]);
        float len = glm::length(side);
        // The cross product vanishes when the tangent is zero or points at the eye, and dividing
        // by its length would give NaN, so the view's right is used instead.
        side = len > 1e-9f ? side / len : list.GetView().right;
        // When all points coincide, the share by index replaces the share by length; its divisor
        // is at least 1 because two points are required above.
        float t =
            total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(points.size() - 1);
        float half = 0.5f * widthMultiplier * widthCurve.Evaluate(t);
        Color c = colorGradient.Evaluate(t);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        uint32_t a = list.AddVertex(points[i] - side * half, c, {t, 0.0f});
        uint32_t b = list.AddVertex(points[i] + side * half, c, {t, 1.0f});
        // The first point has no pair behind it, so n points give 2 * (n - 1) triangles.
        if (i > 0) {
            list.AddTriangle(previous[0], previous[1], b);
            list.AddTriangle(previous[0], b, a);
        }
        previous[0] = a;
        previous[1] = b;
    }
    list.EndDynamic();
}

} // namespace engine
