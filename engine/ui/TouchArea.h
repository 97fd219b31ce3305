#pragma once
// Keeps a control's rectangle at least a fourteenth of the screen's width across on screen,
// both ways, about 9 mm on a phone, however small or far its picture is. It grows the
// rectangle around its pivot whenever the view or the screen makes it fall short, and never
// shrinks it below the size it was made with.
#include "engine/core/Behaviour.h"

#include <glm/vec2.hpp>

namespace engine {

class TouchArea final : public Behaviour {
public:
    static constexpr float ScreenWidthFraction = 1.0f / 14.0f;
    // The side a thumb needs on the current screen, in pixels.
    static float MinimumSide();

    // Sizes the rectangle now (also run after every frame's updates).
    void Fit();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    glm::vec2 _baseSize{0.0f};
    bool _based = false;
};

} // namespace engine
