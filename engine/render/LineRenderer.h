#pragma once
// A polyline drawn as a flat ribbon turned towards the camera. Points are in world space
// or, with useWorldSpace off, in the transform's space. The width at a point is
// widthMultiplier times widthCurve at its share of the length; the colour is the gradient
// there (times the material's colour when there is one). Unlit and alpha-blended.
#include "engine/core/Math.h"
#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    float widthMultiplier = 1.0f;
    Curve widthCurve;
    Gradient colorGradient;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // Out of range: ignored (set) or the origin (get).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& Positions() const { return _positions; }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

    void Collect(DrawList& list) override;

private:
    std::vector<Vector3> _positions;
};

} // namespace engine
