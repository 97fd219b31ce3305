/*
 * Implements the handle, which holds only an id: the calls here ask the runner for the tween
 * behind it, so on a null result the setters do nothing and the duration reads 0. Setters write
 * straight into the tween and return the handle for chaining. Killing sets a flag on the tween and
 * does not remove it here.
 */
#include "engine/animation/tween/Tween.h"

#include "engine/animation/tween/TweenCore.h"
#include "engine/animation/tween/TweenRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

bool Tween::IsActive() const { return TweenRunner::Find(_id) != nullptr; }

float Tween::Duration() const {
    TweenCore* t = TweenRunner::Find(_id);
    return t ? t->duration : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* t = TweenRunner::Find(_id)) t->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* t = TweenRunner::Find(_id)) t->delay = seconds < 0.0f ? 0.0f : seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenCore* t = TweenRunner::Find(_id)) {
        // Any negative count becomes -1, the endless marker.
        t->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        t->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    TweenCore* t = TweenRunner::Find(_id);
    if (!t || t->realTime == realTime) return *this;
    // Keep the time already run, measured on the other clock from now on.
    double before = t->realTime ? Time::RealTimeD() : Time::GameTimeD();
    double after = realTime ? Time::RealTimeD() : Time::GameTimeD();
    // At 10 on the old clock, a birth of 7 means 3 seconds have run; at 50 on the new clock the
    // birth becomes 47.
    t->birth = after - (before - t->birth);
    t->realTime = realTime;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenCore* t = TweenRunner::Find(_id)) t->target = Ref<Object>(target);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* t = TweenRunner::Find(_id)) t->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* t = TweenRunner::Find(_id)) t->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenCore* t = TweenRunner::Find(_id);
    if (!t) return;
    if (t->nested) {
        Log::Warning("[Tween] a tween inside a sequence is killed with its sequence, not alone");
        return;
    }
    // Completing acts on the target, so it is skipped once that is lost; the tween is marked
    // killed either way.
    if (complete && !t->TargetLost()) t->Complete();
    t->killed = true;
}

void Tween::Complete() { Kill(true); }

} // namespace engine
