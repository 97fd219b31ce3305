#pragma once
// Owns every tween and steps the running ones in the frame's tween phase, in the order
// they were made. A tween is first stepped in the frame after the one that made it.
#include "engine/animation/tween/Tween.h"

#include <cstddef>
#include <memory>

namespace engine {

class Object;
class TweenCore;

class TweenRunner {
public:
    static TweenId Add(std::unique_ptr<TweenCore> tween);
    // Live (not complete, not killed) tweens only.
    static TweenCore* Find(TweenId id);
    // Takes a tween off the running list for a sequence to own; null when it cannot be
    // nested (unknown, already running, already nested).
    static std::unique_ptr<TweenCore> Adopt(TweenId id);

    static int Kill(const Object* target, bool complete);
    static int Complete(const Object* target);
    static bool IsTweening(const Object* target);
    static void KillAll();
    static size_t RunningCount();

    static void Step();
    static void Clear();
};

} // namespace engine
