/*
 * Works out a canvas's scale from the screen size, as a fixed number or a blend of the width and
 * height ratios. The setters only store values; Canvas::FitScreen picks them up through ScaleFor
 * when it next runs.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const auto regMode = ReflectEnum<CanvasScaler::ScaleMode>("CanvasScaler.ScaleMode")
                         .Value("ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize)
                         .Value("ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize);
const auto reg = Reflect<CanvasScaler>("CanvasScaler")
                     .Base<Behaviour>()
                     .Property("scaleMode", &CanvasScaler::GetScaleMode, &CanvasScaler::SetScaleMode)
                     .Property("referenceResolution", &CanvasScaler::ReferenceResolution,
                               &CanvasScaler::SetReferenceResolution)
                     .Property("matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight,
                               &CanvasScaler::SetMatchWidthOrHeight)
                     .Property("scaleFactor", &CanvasScaler::ConstantScale, &CanvasScaler::SetConstantScale);
} // namespace

// Blending logarithms lets opposite ratios cancel: twice the width and half the height give 1 and
// -1, which at match 0.5 blend to 0 and a scale of 1, where a plain average would give 1.25.
float CanvasScaler::MatchScale(glm::vec2 screen, glm::vec2 reference, float match) {
    // Sizes of zero or less have no usable ratio or logarithm, so the scale stays neutral.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    match = std::clamp(match, 0.0f, 1.0f);
    float w = std::log2(screen.x / reference.x);
    float h = std::log2(screen.y / reference.y);
    return std::exp2(w + (h - w) * match);
}

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    // Returned as stored; the lower limit is applied by Canvas::SetScaleFactor.
    if (_mode == ScaleMode::ConstantPixelSize) return _constantScale;
    return MatchScale(screen, _reference, _match);
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { _match = std::clamp(match, 0.0f, 1.0f); }

} // namespace engine
