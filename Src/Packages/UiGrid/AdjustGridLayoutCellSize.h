#pragma once
// Fits the cell size (or the spacing) of the grid layout on its object to the rectangle
// that holds it, whenever that rectangle changes size.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/IRectSizeHandler.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
} // namespace engine

class AdjustGridLayoutCellSize : public engine::Behaviour, public engine::IRectSizeHandler {
public:
    enum class Axis { X = 0, Y = 1, Both = 2 };
    enum class RatioMode { Free = 0, Fixed = 1 };
    enum class Expand { cell = 0, space = 1 };

    Axis expand = Axis::X;
    RatioMode ratioMode = RatioMode::Free;
    float cellRatio = 1.0f;
    Expand type = Expand::cell;

    // Caches the rectangle and grid again and fits now (after a change of the settings).
    void Refresh();

    void Awake() override;
    void Start() override;
    void OnRectSizeChanged() override;

private:
    void Cache();
    void Fit();
    void UpdateCellSize();
    void UpdateCellSpace();

    engine::Ref<engine::RectTransform> _transform;
    engine::Ref<engine::GridLayoutGroup> _grid;
};
