/*
 * Fits a grid layout to its rectangle by solving for either the cell size or the spacing and
 * writing the result back to the grid. Cache looks up the rectangle and the grid, Fit picks the
 * calculation from `type`, and UpdateCellSize and UpdateCellSpace each do one. Awake caches before
 * Start fits, and later size changes fit again with the same references. Refresh repeats both
 * steps, which is needed when the grid component itself has been replaced.
 */
#include "Src/Packages/UiGrid/AdjustGridLayoutCellSize.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {

using Fitter = AdjustGridLayoutCellSize;

// These constants matter for their initialisers. They run in the order written, so the enums are
// described before the component whose fields use them.
const auto regAxis = engine::ReflectEnum<Fitter::Axis>("AdjustGridLayoutCellSize.Axis")
                         .Value("X", Fitter::Axis::X)
                         .Value("Y", Fitter::Axis::Y)
                         .Value("Both", Fitter::Axis::Both);
const auto regRatio = engine::ReflectEnum<Fitter::RatioMode>("AdjustGridLayoutCellSize.RatioMode")
                          .Value("Free", Fitter::RatioMode::Free)
                          .Value("Fixed", Fitter::RatioMode::Fixed);
const auto regExpand = engine::ReflectEnum<Fitter::Expand>("AdjustGridLayoutCellSize.Expand")
                           .Value("cell", Fitter::Expand::cell)
                           .Value("space", Fitter::Expand::space);
const auto reg = engine::Reflect<Fitter>("AdjustGridLayoutCellSize")
                     .Base<engine::Behaviour>()
                     .Field("expand", &Fitter::expand)
                     .Field("ratioMode", &Fitter::ratioMode)
                     .Field("cellRatio", &Fitter::cellRatio)
                     .Field("type", &Fitter::type)
                     .Method("Refresh", &Fitter::Refresh);

// A rectangle too small for its padding and gaps gives empty cells, not negative ones.
float Side(float available, int count) { return std::max(0.0f, available / static_cast<float>(count)); }

} // namespace

void AdjustGridLayoutCellSize::Awake() { Cache(); }

void AdjustGridLayoutCellSize::Start() { Fit(); }

void AdjustGridLayoutCellSize::OnRectSizeChanged() {
    // Nothing is cached before Awake, so an early size change is dropped; Start does the first
    // fit.
    if (!IsAwake()) return;
    Fit();
}

void AdjustGridLayoutCellSize::Refresh() {
    Cache();
    Fit();
}

void AdjustGridLayoutCellSize::Cache() {
    _transform = engine::RectTransform::Find(GetGameObject());
    _grid = GetComponent<engine::GridLayoutGroup>();
}

void AdjustGridLayoutCellSize::Fit() {
    if (type == Expand::cell)
        UpdateCellSize();
    else
        UpdateCellSpace();
}

// Solves n cells plus n - 1 gaps for the free length. With width 500, padding 10 on each side,
// spacing 20 and n = 4: 480 - 60 = 420, so a cell is 105 wide.
void AdjustGridLayoutCellSize::UpdateCellSize() {
    engine::GridLayoutGroup* grid = _grid.Get();
    engine::RectTransform* rect = _transform.Get();
    if (!grid || !rect) return;
    const int n = grid->ConstraintCount();
    const glm::vec2 size = rect->Size();
    const engine::RectOffset& pad = grid->Padding();
    const glm::vec2 spacing = grid->Spacing();
    const glm::vec2 cell = grid->CellSize();
    const float freeW = size.x - pad.left - pad.right;
    const float freeH = size.y - pad.top - pad.bottom;
    float width = cell.x;
    float height = cell.y;
    switch (expand) {
    case Axis::X:
        width = Side(freeW - spacing.x * static_cast<float>(n - 1), n);
        // The ratio multiplies the solved side, so here it is height per width and under Axis::Y
        // width per height. A ratio of 0.5 turns a solved 100 into 50 for the other side.
        height = ratioMode == RatioMode::Fixed ? width * cellRatio : cell.y;
        break;
    case Axis::Y:
        height = Side(freeH - spacing.y * static_cast<float>(n - 1), n);
        width = ratioMode == RatioMode::Fixed ? height * cellRatio : cell.x;
        break;
    case Axis::Both: {
        const int children = static_cast<int>(GetTransform()->ChildCount());
        // At least one line, so an empty grid still gets a finite cell.
        const int k = std::max(1, (children + n - 1) / n);
        // n counts rows under a fixed row count and columns otherwise; k is the other direction.
        const bool fixedRows = grid->GetConstraint() == engine::GridLayoutGroup::Constraint::FixedRowCount;
        const int columns = fixedRows ? k : n;
        const int rows = fixedRows ? n : k;
        width = Side(freeW - spacing.x * static_cast<float>(columns - 1), columns);
        height = Side(freeH - spacing.y * static_cast<float>(rows - 1), rows);
        // The smaller side wins, so the cells are square and fit both ways. ratioMode and
        // cellRatio play no part in this case.
        width = height = std::min(width, height);
        break;
    }
    }
    grid->SetCellSize({width, height});
}

void AdjustGridLayoutCellSize::UpdateCellSpace() {
    engine::GridLayoutGroup* grid = _grid.Get();
    engine::RectTransform* rect = _transform.Get();
    if (!grid || !rect) return;
    const float n = static_cast<float>(grid->ConstraintCount());
    const glm::vec2 size = rect->Size();
    const engine::RectOffset& pad = grid->Padding();
    const glm::vec2 spacing = grid->Spacing();
    const glm::vec2 cell = grid->CellSize();
    // The gaps count at both ends: n + 1 of them, none wider than half a cell.
    const auto gap = [n](float available, float side) {
        // With 480 free, cells of 100 and n = 4, the gap is (480 - 400) / 5 = 16, under the cap of
        // 50. Cells that overfill the space give 0.
        return std::clamp((available - side * n) / (n + 1.0f), 0.0f, std::max(0.0f, side * 0.5f));
    };
    const float rawX = gap(size.x - pad.left - pad.right, cell.x);
    const float rawY = gap(size.y - pad.top - pad.bottom, cell.y);
    glm::vec2 result = spacing;
    switch (expand) {
    case Axis::X:
        result = {rawX, ratioMode == RatioMode::Fixed ? rawX * cellRatio : spacing.y};
        break;
    case Axis::Y:
        result = {ratioMode == RatioMode::Fixed ? rawY * cellRatio : spacing.x, rawY};
        break;
    case Axis::Both:
        // Here cellRatio scales both gaps whatever ratioMode says. It applies after the clamp, so
        // a ratio above 1 can pass the half-cell cap.
        result = {cellRatio * rawX, cellRatio * rawY};
        break;
    }
    grid->SetSpacing(result);
}
