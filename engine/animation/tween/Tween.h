#pragma once
// Tween: a handle to a running tween. It reads as inactive once the tween has completed
// or been killed, or when its target was destroyed; calls on a dead handle do nothing.
#include "engine/animation/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class Object;

// Restart jumps back to the start values, Yoyo plays every other cycle backwards and
// Incremental starts each cycle where the last one ended.
enum class LoopType { Restart, Yoyo, Incremental };

// Fast turns each Euler angle the shorter way (never a full turn); Shortest follows the
// shortest arc between the two orientations; Incremental adds the given Euler angles to
// the start, full turns and beyond included.
enum class RotateMode { Fast, Shortest, Incremental };

// Full turns each shake offset anywhere within `randomness` degrees of the reverse of the
// last one; Harmonic keeps to a quarter of that, an even back-and-forth.
enum class ShakeRandomness { Full, Harmonic };

struct TweenId {
    uint32_t slot = 0;
    uint32_t generation = 0; // 0: null
    bool operator==(const TweenId&) const = default;
};

class Tween {
public:
    Tween() = default;

    // Waiting for its delay or running; false once complete or killed.
    bool IsActive() const;
    float Duration() const; // one cycle, without the delay
    TweenId Id() const { return _id; }
    bool operator==(const Tween& other) const { return _id == other._id; }

    // Settings; they take effect at the tween's next step.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count -1 loops forever; 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Real time keeps running while the time scale is 0; game time is the default.
    Tween& SetRealTime(bool realTime = true);
    // The object whose destruction ends the tween and by which it is killed or completed.
    Tween& SetTarget(Object* target);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Kill without completing leaves the value where it is and calls nothing.
    void Kill(bool complete = false);
    // Jumps to the end (of the current cycle for endless loops) and calls OnComplete.
    void Complete();

protected:
    friend class Tweens;
    explicit Tween(TweenId id) : _id(id) {}
    TweenId _id;
};

} // namespace engine
