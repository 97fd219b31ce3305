/*
 * Does the layout arithmetic shared by rows and columns. CalcAlongAxis gathers the children's
 * sizes into totals for the group; SetChildrenAlongAxis later reads those totals and hands the
 * real size out to the children. Both take their figures from ChildSizes, so what is asked for and
 * what is given out follow the same rules. The totals for an axis must therefore be calculated
 * before its children are placed.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/Registry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
using Group = HorizontalOrVerticalLayoutGroup;
const auto reg =
    Reflect<Group>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Property("spacing", &Group::Spacing, &Group::SetSpacing)
        .Property("childControlWidth", &Group::ChildControlWidth, &Group::SetChildControlWidth)
        .Property("childControlHeight", &Group::ChildControlHeight, &Group::SetChildControlHeight)
        .Property("childForceExpandWidth", &Group::ChildForceExpandWidth, &Group::SetChildForceExpandWidth)
        .Property("childForceExpandHeight", &Group::ChildForceExpandHeight,
                  &Group::SetChildForceExpandHeight);
} // namespace

// A child the group does not control counts with its present size as both minimum and preferred.
// Force expand raises the flexible share to at least 1, for such a child too, so it gets a wider
// slot but keeps its size.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    if (_controlSize[axis]) {
        LayoutSizes sizes = LayoutUtility::Sizes(child, axis);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    } else {
        min = preferred = child->SizeDelta()[axis];
        flexible = 0.0f;
    }
    if (_forceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool vertical) {
    float padding = PaddingAlong(axis);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    // True when the axis runs across the line of children: a column (vertical) on axis 0, or a row
    // on axis 1. Across, the largest child decides; along, the sizes add up.
    bool across = vertical != (axis == 1);
    auto children = Children();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, one too many. With no children there is none to take
    // back.
    if (!across && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Preferred is kept from falling below the minimum, which placement relies on when it
    // interpolates between them.
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
    float size = Rect()->Size()[axis];
    bool across = vertical != (axis == 1);
    float alignment = AlignmentOnAxis(axis);
    auto children = Children();
    if (across) {
        float inner = size - PaddingAlong(axis);
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            // Across the line, a child without flexible size stops at its preferred size, while a
            // flexible one fills the inner space: with 200 inside and 50 preferred, it gets 50 or
            // 200.
            float required = std::clamp(inner, min, flexible > 0.0f ? size : preferred);
            float start = StartOffset(axis, required);
            // An uncontrolled child is only moved within its slot: a child of 50 in a slot of 200
            // with alignment 0.5 starts 75 further on.
            if (_controlSize[axis])
                SetChildAlongAxis(child, axis, start, required);
            else
                SetChildAlongAxis(child, axis, start + (required - child->SizeDelta()[axis]) * alignment);
        }
        return;
    }
    const float total[3] = {axis == 0 ? MinWidth() : MinHeight(),
                            axis == 0 ? PreferredWidth() : PreferredHeight(),
                            axis == 0 ? FlexibleWidth() : FlexibleHeight()};
    float pos = axis == 0 ? Padding().left : Padding().top;
    float perFlexible = 0.0f;
    // Room beyond the preferred total goes to flexible children by share: 500 against 300 with
    // shares adding up to 2 gives 100 per unit. If nobody is flexible, the whole block is aligned
    // instead.
    float surplus = size - total[1];
    if (surplus > 0.0f) {
        if (total[2] == 0.0f)
            pos = StartOffset(axis, total[1] - PaddingAlong(axis));
        else if (total[2] > 0.0f)
            perFlexible = surplus / total[2];
    }
    // Between minimum and preferred totals, children grow in step: totals 100 and 300 in a size of
    // 200 give 0.5, so a child of 20 to 60 gets 40. Equal totals would divide by zero, hence the
    // 0. Below the minimum, children keep their minimum and run past the edge.
    float lerp =
        total[0] != total[1] ? std::clamp((size - total[0]) / (total[1] - total[0]), 0.0f, 1.0f) : 0.0f;
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        float childSize = min + (preferred - min) * lerp + flexible * perFlexible;
        if (_controlSize[axis])
            SetChildAlongAxis(child, axis, pos, childSize);
        else
            SetChildAlongAxis(child, axis, pos + (childSize - child->SizeDelta()[axis]) * alignment);
        pos += childSize + _spacing;
    }
}

} // namespace engine
