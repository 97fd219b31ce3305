#pragma once
// Game time (scaled, stops at time scale 0) and real time, advanced once per frame by
// the Runtime from its clock.
#include <cstdint>

namespace engine {

class Time {
public:
    static float GameTime() { return static_cast<float>(_gameTime); }
    static double GameTimeD() { return _gameTime; }
    // Inside a physics step this is the fixed delta.
    static float DeltaTime() { return _inFixedStep ? FixedDeltaTime() : _delta; }
    static float RealTime() { return static_cast<float>(_realTime); }
    static double RealTimeD() { return _realTime; }
    static float UnscaledDeltaTime() { return _unscaledDelta; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static uint64_t FrameCount() { return _frameCount; }
    static float FixedDeltaTime() { return 0.02f; }
    static double FixedTime() { return _fixedTime; }
    static bool InFixedStep() { return _inFixedStep; }
    // The largest game delta one frame may carry; longer gaps (a resume, a stall) are cut.
    static float MaximumDeltaTime() { return 1.0f / 3.0f; }

private:
    friend class Runtime;
    static void Reset();
    static inline double _gameTime = 0.0;
    static inline double _realTime = 0.0;
    static inline float _delta = 0.0f;
    static inline float _unscaledDelta = 0.0f;
    static inline float _timeScale = 1.0f;
    static inline uint64_t _frameCount = 0;
    static inline double _fixedTime = 0.0;
    static inline bool _inFixedStep = false;
};

} // namespace engine
