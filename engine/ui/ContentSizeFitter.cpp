/*
 * Sizes an object's rectangle to the minimum or preferred size LayoutUtility reports, one axis at
 * a time. Relayout only marks the canvases dirty; the rectangle itself changes when Fit runs.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
using Fit = ContentSizeFitter::FitMode;
const auto regFit = ReflectEnum<Fit>("ContentSizeFitter.FitMode")
                        .Value("Unconstrained", Fit::Unconstrained)
                        .Value("MinSize", Fit::MinSize)
                        .Value("PreferredSize", Fit::PreferredSize);
const auto reg =
    Reflect<ContentSizeFitter>("ContentSizeFitter")
        .Base<Behaviour>()
        .Property("horizontalFit", &ContentSizeFitter::HorizontalFit, &ContentSizeFitter::SetHorizontalFit)
        .Property("verticalFit", &ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit);
} // namespace

// The axis must be 0 for horizontal or 1 for vertical, as it also indexes the fit modes and the
// size vector.
void ContentSizeFitter::Fit(int axis) {
    if (_fit[axis] == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::Of(_gameObject);
    float size = _fit[axis] == FitMode::MinSize ? LayoutUtility::MinSize(rt, axis)
                                                : LayoutUtility::PreferredSize(rt, axis);
    // Skipping an equal size matters: setting a rectangle marks the layout dirty, so writing it
    // regardless would ask for another layout each time.
    if (rt->Size()[axis] != size)
        rt->SetSizeWithCurrentAnchors(
            axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::Relayout() { Canvas::MarkLayoutDirty(GetGameObject()); }

} // namespace engine
