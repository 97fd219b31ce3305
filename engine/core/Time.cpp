/*
 * Puts the static clock back to its starting values: zero times, scale 1, outside a fixed step.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    _gameTime = 0.0;
    _realTime = 0.0;
    _delta = 0.0f;
    _unscaledDelta = 0.0f;
    _timeScale = 1.0f;
    _frameCount = 0;
    _fixedTime = 0.0;
    _inFixedStep = false;
}

} // namespace engine
