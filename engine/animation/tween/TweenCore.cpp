/*
 * Turns the seconds since a tween's start into a loop cycle and a position in it, eases that
 * position and hands it to the body's Apply. Goto and Complete both call Capture once, before the
 * first Render, then run onUpdate and, at the end, onComplete. A callback that throws sets
 * `killed`, which is tested after Render and after onUpdate so that the later callbacks are
 * skipped.
 */
#include "engine/animation/tween/TweenCore.h"

#include "engine/core/Log.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace engine {

namespace {
// Frame deltas are floats summed in double; this absorbs their rounding at the end.
constexpr double kEndSlack = 1e-6;
} // namespace

double TweenCore::Total() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + static_cast<double>(duration) * std::max(loops, 1);
}

bool TweenCore::Goto(double t) {
    if (t < delay) {
        // Only a sequence rewinding a child that has already started brings it back here.
        if (!_started) return false;
        t = delay;
    }
    if (!_started) {
        _started = true;
        Capture();
    }
    _time = t;
    const int count = std::max(loops, 1);
    double local = t - delay;
    int cycle = 0;
    float p = 1.0f;
    bool end = false;
    if (duration <= 0.0f) {
        cycle = loops < 0 ? 0 : count - 1;
        end = true;
    } else if (loops >= 0 && local >= static_cast<double>(duration) * count - kEndSlack) {
        cycle = count - 1;
        end = true;
    } else {
        // With delay 1, duration 0.5 and t 2.2, local is 1.2, so cycle is 2 and p is 0.4.
        cycle = static_cast<int>(std::floor(local / duration));
        p = static_cast<float>((local - static_cast<double>(cycle) * duration) / duration);
    }
    Render(cycle, p);
    if (killed) return true;
    Call(onUpdate);
    if (killed) return true;
    if (!end) {
        _finished = false;
        return false;
    }
    // Keeps onComplete to one call while Goto is repeated past the end; a step back inside the
    // tween, or Rearm, allows it again.
    if (!_finished) {
        _finished = true;
        Call(onComplete);
    }
    return true;
}

void TweenCore::Complete() {
    if (killed) return;
    if (loops >= 0) {
        Goto(Total());
        return;
    }
    // Total is infinite from here on, so an endless tween completes at the close of the cycle it
    // is in.
    if (!_started) {
        _started = true;
        Capture();
    }
    int cycle = duration > 0.0f ? static_cast<int>(std::floor(std::max(0.0, _time - delay) / duration)) : 0;
    Render(cycle, 1.0f);
    if (killed) return;
    Call(onUpdate);
    if (killed) return;
    _finished = true;
    Call(onComplete);
}

void TweenCore::Render(int cycle, float p) {
    // Odd yoyo cycles run backward: p 0.25 gives 0.75, and a yoyo of two loops ends at linear 0.
    float linear = loopType == LoopType::Yoyo && (cycle % 2) == 1 ? 1.0f - p : p;
    TweenProgress progress;
    progress.linear = linear;
    progress.eased = Easing::Evaluate(ease, linear);
    progress.cycle = cycle;
    progress.increments = loopType == LoopType::Incremental ? cycle : 0;
    Apply(progress);
}

void TweenCore::Call(const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("[Tween] a callback failed: ") + e.what());
        killed = true;
    } catch (...) {
        Log::Error("[Tween] a callback failed");
        killed = true;
    }
}

} // namespace engine
