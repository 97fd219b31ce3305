#pragma once
// Easing curves for tweens: t runs from 0 to 1 and every curve maps 0 to 0 and 1 to 1;
// back and elastic leave [0, 1] on the way.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

class Easing {
public:
    static constexpr Ease Default = Ease::OutQuad;
    static float Evaluate(Ease ease, float t);
};

} // namespace engine
