#pragma once
// Sets its canvas's scale factor from the screen size: a constant, or the reference
// resolution matched on width, height or a blend of both.
#include "engine/core/Behaviour.h"

#include <glm/vec2.hpp>

namespace engine {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // 2 ^ lerp(log2(width ratio), log2(height ratio), match): 0 matches width, 1 height.
    static float MatchScale(glm::vec2 screen, glm::vec2 reference, float match);
    float ScaleFor(glm::vec2 screen) const;

    ScaleMode GetScaleMode() const { return _mode; }
    void SetScaleMode(ScaleMode mode) { _mode = mode; }
    glm::vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(glm::vec2 reference) { _reference = reference; }
    float MatchWidthOrHeight() const { return _match; }
    // Clamped to 0..1.
    void SetMatchWidthOrHeight(float match);
    // The scale of ConstantPixelSize.
    float ConstantScale() const { return _constantScale; }
    void SetConstantScale(float scale) { _constantScale = scale; }

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 _reference{1248.0f, 2688.0f};
    float _match = 0.0f;
    float _constantScale = 1.0f;
};

} // namespace engine
