#pragma once
// Children in cells of one size, row by row (or column by column) from a start corner,
// with a flexible count of columns or a fixed count of columns or rows.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 CellSize() const { return _cellSize; }
    void SetCellSize(glm::vec2 size) {
        _cellSize = size;
        Relayout();
    }
    glm::vec2 Spacing() const { return _spacing; }
    void SetSpacing(glm::vec2 spacing) {
        _spacing = spacing;
        Relayout();
    }
    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner) {
        _startCorner = corner;
        Relayout();
    }
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis) {
        _startAxis = axis;
        Relayout();
    }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) {
        _constraint = constraint;
        Relayout();
    }
    int ConstraintCount() const { return _constraintCount; }
    // At least 1.
    void SetConstraintCount(int count) {
        _constraintCount = count < 1 ? 1 : count;
        Relayout();
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { Place(0); }
    void SetLayoutVertical() override { Place(1); }

private:
    void Place(int axis);

    glm::vec2 _cellSize{100.0f, 100.0f};
    glm::vec2 _spacing{0.0f, 0.0f};
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

} // namespace engine
