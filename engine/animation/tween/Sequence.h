#pragma once
// Sequence: tweens placed on one timeline, played, looped and killed as one. Build it in
// the frame it is created; tweens added to it leave the running list and belong to it.
// Give a tween its delay and loops before adding it: its place is fixed when it is added.
#include "engine/animation/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything appended so far.
    Sequence& Append(Tween tween);
    // At the start of the tween appended or inserted last.
    Sequence& Join(Tween tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class Tweens;
    explicit Sequence(TweenId id) : Tween(id) {}
};

} // namespace engine
