/*
 * Starts one endless back-and-forth tween on the object's transform and stops it when the
 * component is removed.
 */
#include "Src/Scripts/Translate.h"

#include "Src/Scripts/PropFx.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Translate>("Translate")
                     .Base<HVBehaviour>()
                     .Field("direction", &Translate::direction)
                     .Field("distance", &Translate::distance)
                     .Field("speed", &Translate::speed)
                     .Field("delay", &Translate::delay);

} // namespace

void Translate::Start() {
    // The speed field is passed as the tween's duration, so a larger value moves the object more
    // slowly. Linear easing keeps the pace even along each leg.
    engine::Tweens::LocalMove(GetTransform(), PropFx::Direction(direction) * distance, speed)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetDelay(delay ? engine::Random::Range(0.0f, MAX_START_DELAY) : 0.0f);
}

void Translate::OnRemoved() {
    HVBehaviour::OnRemoved();
    // The tween loops without end and would never finish by itself, so it has to be killed here.
    engine::Tweens::Kill(GetTransform());
}

} // namespace Holvane
