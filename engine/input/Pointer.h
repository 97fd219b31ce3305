#pragma once
// One finger (or the mouse) as the frame sees it. Positions are in pixels from the
// bottom-left corner of the screen, y up.
#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct Pointer {
    int id = 0;
    Vector2 position{0.0f};
    Vector2 delta{0.0f}; // since the previous frame
    PointerPhase phase = PointerPhase::Began;

    bool IsDown() const { return phase != PointerPhase::Ended && phase != PointerPhase::Canceled; }
};

} // namespace engine
