/*
 * Builds a sequence through its handle: the calls look the timeline up by id, check that it can
 * still grow, and put a tween, a gap or a callback on it. A tween is first taken over from the
 * runner, and the sequence owns it from then on. On a dead or started sequence the calls add
 * nothing and still return the handle for chaining.
 */
#include "engine/animation/tween/Sequence.h"

#include "engine/animation/tween/SequenceTween.h"
#include "engine/animation/tween/TweenRunner.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The sequence, when it can still take children.
SequenceTween* Open(TweenId id) {
    // A dead id, or that of another kind of tween, gives null without a warning.
    auto* s = dynamic_cast<SequenceTween*>(TweenRunner::Find(id));
    if (s && s->Started()) {
        Log::Warning("[Tween] a sequence that has started takes no more tweens");
        return nullptr;
    }
    return s;
}

void Place(TweenId sequence, TweenId child, double start) {
    SequenceTween* s = Open(sequence);
    if (!s) return;
    // Checked before Adopt, which is asked to hand over the child and must not be given the
    // sequence itself.
    if (child == sequence) {
        Log::Warning("[Tween] a sequence cannot hold itself");
        return;
    }
    auto tween = TweenRunner::Adopt(child);
    if (!tween) {
        Log::Warning("[Tween] only a tween that has not started and is in no sequence can join one");
        return;
    }
    s->Place(std::move(tween), start);
}

// Moves nothing; its onComplete is the whole effect.
class CallbackTween final : public TweenCore {
protected:
    void Capture() override {}
    void Apply(const TweenProgress&) override {}
};

} // namespace

Sequence& Sequence::Append(Tween tween) {
    // With no open sequence the tween is not adopted and stays with the runner.
    if (SequenceTween* s = Open(_id)) Place(_id, tween.Id(), s->Cursor());
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (SequenceTween* s = Open(_id)) Place(_id, tween.Id(), s->LastStart());
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    Place(_id, tween.Id(), time < 0.0f ? 0.0 : time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceTween* s = Open(_id)) s->ExtendTo(s->Cursor() + (seconds < 0.0f ? 0.0 : seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceTween* s = Open(_id)) InsertCallback(static_cast<float>(s->Cursor()), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    SequenceTween* s = Open(_id);
    if (!s) return *this;
    auto tween = std::make_unique<CallbackTween>();
    tween->onComplete = std::move(callback);
    s->Place(std::move(tween), time < 0.0f ? 0.0 : time);
    return *this;
}

} // namespace engine
