/*
 * Holds the steps shared by layout groups: collecting the children that take part, storing the
 * totals per axis, finding where the content starts and placing a child on one axis. Axis 1 is
 * measured downward from the top while rectangles have y up, so the placement flips the sign
 * there.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const auto regAnchor = ReflectEnum<TextAnchor>("TextAnchor")
                           .Value("UpperLeft", TextAnchor::UpperLeft)
                           .Value("UpperCenter", TextAnchor::UpperCenter)
                           .Value("UpperRight", TextAnchor::UpperRight)
                           .Value("MiddleLeft", TextAnchor::MiddleLeft)
                           .Value("MiddleCenter", TextAnchor::MiddleCenter)
                           .Value("MiddleRight", TextAnchor::MiddleRight)
                           .Value("LowerLeft", TextAnchor::LowerLeft)
                           .Value("LowerCenter", TextAnchor::LowerCenter)
                           .Value("LowerRight", TextAnchor::LowerRight);
const auto regOffset = Reflect<RectOffset>("RectOffset")
                           .Field("left", &RectOffset::left)
                           .Field("right", &RectOffset::right)
                           .Field("top", &RectOffset::top)
                           .Field("bottom", &RectOffset::bottom);
const auto reg =
    Reflect<LayoutGroup>("LayoutGroup")
        .Base<Behaviour>()
        .Property("padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding)
        .Property("childAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
} // namespace

RectTransform* LayoutGroup::Rect() const {
    // Of adds a RectTransform when the object has none, so this const call can change the object.
    if (!_rect) _rect = RectTransform::Of(_gameObject);
    return _rect.Get();
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (const auto& child : Rect()->Node().Children()) {
        RectTransform* rt = child.Get();
        // Only the child's own active switch counts, whatever the state of its ancestors.
        if (rt && rt->GetGameObject()->ActiveSelf() && !LayoutUtility::IgnoresLayout(rt)) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    _min[axis] = min;
    _preferred[axis] = preferred;
    _flexible[axis] = flexible;
}

float LayoutGroup::StartOffset(int axis, float required) const {
    // The surplus may be negative: size 100, padding 10 on both sides and 120 required give -40,
    // so an alignment of 0.5 starts at 10 - 20 = -10.
    float surplus = Rect()->Size()[axis] - (required + PaddingAlong(axis));
    float start = axis == 0 ? _padding.left : _padding.top;
    return start + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Only the given axis is changed in these copies, so a child can be placed with one call per
    // axis.
    glm::vec2 amin = child->AnchorMin(), amax = child->AnchorMax(), at = child->AnchoredPosition();
    glm::vec2 delta = child->SizeDelta(), pivot = child->Pivot();
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    if (size >= 0.0f) delta[axis] = size;
    float s = delta[axis];
    // On y, pos 10, size 40 and pivot 0.5 give -10 - 20 = -30, which puts the child's top edge 10
    // below the parent's.
    at[axis] = axis == 0 ? pos + s * pivot.x : -pos - s * (1.0f - pivot.y);
    // Set recomputes even for equal values, so an already placed child is skipped.
    if (amin != child->AnchorMin() || amax != child->AnchorMax() || at != child->AnchoredPosition() ||
        delta != child->SizeDelta())
        child->Set(amin, amax, pivot, at, delta);
}

void LayoutGroup::Relayout() { Canvas::MarkLayoutDirty(GetGameObject()); }

} // namespace engine
