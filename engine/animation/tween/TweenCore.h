#pragma once
// What every tween shares: delay, duration, loops, ease, target and callbacks. A body
// (a value, a jump, a shake, a sequence...) captures its start values when its delay
// ends and applies the progress that the timing works out.
#include "engine/animation/tween/Tween.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>

namespace engine {

struct TweenProgress {
    float eased = 0.0f;  // the ease applied to `linear`
    float linear = 0.0f; // 0..1 through the cycle, mirrored on the backward cycles of a yoyo
    int cycle = 0;
    int increments = 0; // cycles completed, for incremental loops; 0 otherwise
};

class TweenCore {
public:
    virtual ~TweenCore() = default;

    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1; // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::Default;
    bool realTime = false;
    Ref<Object> target;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // Bookkeeping of the runner.
    TweenId id;
    double birth = 0.0;
    uint64_t bornFrame = 0;
    bool killed = false;
    bool nested = false; // owned by a sequence

    bool Started() const { return _started; }
    bool Finished() const { return _finished; }
    // Lets a sequence that restarts call the completion again.
    void Rearm() { _finished = false; }
    // Seconds from the start to the end of the last loop, delay included; infinite for
    // endless loops.
    double Total() const;
    // Moves to `t` seconds after the start (delay included) and runs the callbacks that
    // this passes. True when the tween has reached its end.
    bool Goto(double t);
    void Complete();
    // The target, or the target of anything inside, was set and has been destroyed.
    virtual bool TargetLost() const { return target.WasSet() && !target; }
    virtual void ForEachChild(const std::function<void(TweenCore&)>&) {}

protected:
    virtual void Capture() = 0;
    virtual void Apply(const TweenProgress& progress) = 0;

private:
    void Render(int cycle, float linear);
    void Call(const std::function<void()>& callback);

    bool _started = false;
    bool _finished = false;
    double _time = 0.0;
};

} // namespace engine
