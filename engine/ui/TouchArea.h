#pragma once
// Keeps a control's rectangle at least a thumb's side across on screen, both ways, however
// small or far its picture is: 140 px of the 1248 px reference width, about 7.5 mm on the
// 65-70 mm wide phone that width stands for, scaled with the screen like the rest of the UI.
// It grows the rectangle around its pivot whenever the view or the screen makes it fall
// short, and never shrinks it below the size it was made with.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class TouchArea final : public Behaviour {
public:
    static constexpr float ReferenceSide = 140.0f;
    // The side a thumb needs on the current screen, in pixels; every pressable control takes it.
    static float MinimumSide();

    // Sizes the rectangle now (also run after every frame's updates).
    void Fit();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Everything the fit reads; when it is as the last fit found it and that fit changed
    // nothing, this one would change nothing either.
    struct Inputs {
        const void* rect = nullptr;
        const void* canvas = nullptr;
        const void* root = nullptr;
        const Camera* eye = nullptr;
        const Camera* rayCamera = nullptr;
        uint64_t eyeView = 0, rayView = 0;
        uint64_t placement = 0;
        int canvasMode = -1, rootMode = -1;
        int screenWidth = 0, screenHeight = 0;
        glm::vec2 sizeDelta{0.0f};
        glm::vec4 rect4{0.0f};
        bool operator==(const Inputs&) const = default;
    };

    // The rectangle, its canvas and the root above, found again only after objects or
    // components changed somewhere: the fit runs every frame.
    uint64_t _foundAt = 0;
    Ref<RectTransform> _rectTransform;
    Ref<Canvas> _canvas;
    Ref<Canvas> _rootCanvas;
    glm::vec2 _baseSize{0.0f};
    bool _based = false;
    Inputs _seen;
    bool _settled = false;
};

} // namespace engine
