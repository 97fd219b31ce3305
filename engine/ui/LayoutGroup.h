#pragma once
// Base of the layout groups: places the active children of its object (those that do
// not ignore layout) inside its rectangle less the padding, and reports the size the
// arrangement needs to its own parent's layout.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class RectTransform;

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) {
        _padding = padding;
        Relayout();
    }
    TextAnchor ChildAlignment() const { return _alignment; }
    void SetChildAlignment(TextAnchor alignment) {
        _alignment = alignment;
        Relayout();
    }

    float MinWidth() const override { return _min.x; }
    float PreferredWidth() const override { return _preferred.x; }
    float FlexibleWidth() const override { return _flexible.x; }
    float MinHeight() const override { return _min.y; }
    float PreferredHeight() const override { return _preferred.y; }
    float FlexibleHeight() const override { return _flexible.y; }

protected:
    // The tree this group is in lays out again (a setting changed).
    void Relayout();
    RectTransform* Rect() const;
    std::vector<RectTransform*> Children() const;
    void SetTotals(int axis, float min, float preferred, float flexible);
    float PaddingAlong(int axis) const { return axis == 0 ? _padding.Horizontal() : _padding.Vertical(); }
    // 0 (start) to 1 (end) along x from the left, along y from the top.
    float AlignmentOnAxis(int axis) const { return AnchorFraction(_alignment)[axis]; }
    // Where content that needs `required` (padding excluded) starts, from the left or top.
    float StartOffset(int axis, float required) const;
    // Anchors the child to the top-left and places it `pos` from that corner on the axis;
    // a negative size keeps the child's size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1.0f);

private:
    RectOffset _padding;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    glm::vec2 _min{0.0f}, _preferred{0.0f}, _flexible{-1.0f};
    mutable Ref<RectTransform> _rect;
};

} // namespace engine
