/*
 * Lays children out in equal cells. The two Calculate methods report how much room the grid wants,
 * and Place, called once per axis, works out columns and rows again and positions the children
 * along that axis only. Widths must be settled before the vertical calculation, because a flexible
 * grid derives its row count from the actual width. Setters in the header request a new layout.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
using Grid = GridLayoutGroup;
const auto regCorner = ReflectEnum<Grid::Corner>("GridLayoutGroup.Corner")
                           .Value("UpperLeft", Grid::Corner::UpperLeft)
                           .Value("UpperRight", Grid::Corner::UpperRight)
                           .Value("LowerLeft", Grid::Corner::LowerLeft)
                           .Value("LowerRight", Grid::Corner::LowerRight);
const auto regAxis = ReflectEnum<Grid::Axis>("GridLayoutGroup.Axis")
                         .Value("Horizontal", Grid::Axis::Horizontal)
                         .Value("Vertical", Grid::Axis::Vertical);
const auto regConstraint = ReflectEnum<Grid::Constraint>("GridLayoutGroup.Constraint")
                               .Value("Flexible", Grid::Constraint::Flexible)
                               .Value("FixedColumnCount", Grid::Constraint::FixedColumnCount)
                               .Value("FixedRowCount", Grid::Constraint::FixedRowCount);
const auto reg = Reflect<Grid>("GridLayoutGroup")
                     .Base<LayoutGroup>()
                     .Property("cellSize", &Grid::CellSize, &Grid::SetCellSize)
                     .Property("spacing", &Grid::Spacing, &Grid::SetSpacing)
                     .Property("startCorner", &Grid::StartCorner, &Grid::SetStartCorner)
                     .Property("startAxis", &Grid::StartAxis, &Grid::SetStartAxis)
                     .Property("constraint", &Grid::GetConstraint, &Grid::SetConstraint)
                     .Property("constraintCount", &Grid::ConstraintCount, &Grid::SetConstraintCount);

// Rounds up, so a part-filled line counts as a whole one: 7 children in lines of 3 give 3 lines. A
// divisor of zero or less returns the first argument instead of dividing.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
} // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int n = static_cast<int>(Children().size());
    int minColumns = 1, preferredColumns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, _constraintCount);
    } else {
        // Prefers a roughly square grid while the minimum stays at one column: 10 children have a
        // root of about 3.16, so 4 columns are preferred.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float step = _cellSize.x + _spacing.x;
    // Each column brings one gap, so one is taken off again: 3 columns of 100 with spacing 10 make
    // 330 - 10 = 320 plus padding. The flexible size of -1 means no opinion.
    SetTotals(0, PaddingAlong(0) + step * minColumns - _spacing.x,
              PaddingAlong(0) + step * preferredColumns - _spacing.x, -1.0f);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(Children().size());
    int rows;
    if (_constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = _constraintCount;
    } else {
        // Reads the width already set by the horizontal pass; with an outdated width the row
        // count, and so the height, would be wrong.
        float width = Rect()->Size().x;
        float step = _cellSize.x + _spacing.x;
        // Adding one gap to the space makes up for the last column having none: 320 wide without
        // padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps a
        // rounding error from losing a column that just fits. At least one column remains, however
        // narrow the rectangle.
        int columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor(
                                                    (width - PaddingAlong(0) + _spacing.x + 0.001f) / step)))
                                  : 1;
        rows = CeilDiv(n, columns);
    }
    // Minimum and preferred height are the same, since the row count is already decided here.
    float height = PaddingAlong(1) + (_cellSize.y + _spacing.y) * rows - _spacing.y;
    SetTotals(1, height, height, -1.0f);
}

void GridLayoutGroup::Place(int axis) {
    auto children = Children();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    glm::vec2 size = Rect()->Size();
    int columns, rows;
    if (_constraint == Constraint::FixedColumnCount) {
        columns = _constraintCount;
        rows = CeilDiv(n, columns);
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = _constraintCount;
        columns = CeilDiv(n, rows);
    } else {
        // Counts the cells that fit in the space, with the same extra gap and tolerance as the
        // vertical calculation, so both arrive at the same column count for the same width.
        auto fit = [](float space, float cell, float gap) {
            return cell + gap <= 0.0f
                       ? INT_MAX
                       : std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
        };
        columns = fit(size.x - PaddingAlong(0), _cellSize.x, _spacing.x);
        rows = fit(size.y - PaddingAlong(1), _cellSize.y, _spacing.y);
    }
    int perLine;
    int usedColumns, usedRows;
    // The start axis decides which count fills a line before the next one begins. The used counts
    // are limited by the number of children, so 2 children in a row with room for 5 are aligned as
    // a block 2 cells wide, not 5.
    if (_startAxis == Axis::Horizontal) {
        perLine = columns;
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        perLine = rows;
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    glm::vec2 required{usedColumns * _cellSize.x + (usedColumns - 1) * _spacing.x,
                       usedRows * _cellSize.y + (usedRows - 1) * _spacing.y};
    // The occupied block is aligned as a whole, so its size goes in without padding.
    float start = StartOffset(axis, required[axis]);
    bool flipX = _startCorner == Corner::UpperRight || _startCorner == Corner::LowerRight;
    bool flipY = _startCorner == Corner::LowerLeft || _startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 per line along the horizontal axis, child 4 gets x = 4 % 3 = 1 and y = 4 / 3 = 1;
        // the vertical axis swaps the two formulas.
        int x = _startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = _startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors within the used cells: of 3 used columns, x 0 becomes 2 and x 1 stays.
        if (flipX) x = usedColumns - 1 - x;
        if (flipY) y = usedRows - 1 - y;
        int cell = axis == 0 ? x : y;
        SetChildAlongAxis(children[i], axis, start + (_cellSize[axis] + _spacing[axis]) * cell,
                          _cellSize[axis]);
    }
}

} // namespace engine
