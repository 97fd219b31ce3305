/*
 * Starts one endless linear rotation tween on its own transform and kills it on removal; nothing
 * here runs per frame. The fields are read once in Start, so changing them later does not alter a
 * running turn.
 */
#include "Src/Scripts/Rotate.h"

#include "Src/Scripts/PropFx.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Rotate>("Rotate")
                     .Base<HVBehaviour>()
                     .Field("_direction", &Rotate::_direction)
                     .Field("speed", &Rotate::speed)
                     .Field("delay", &Rotate::delay);

constexpr float QUARTER_TURN = 90.0f;

} // namespace

void Rotate::Start() {
    // Normalising keeps the length of _direction out of the angle: (0, 5, 0) still turns 90
    // degrees per cycle, and a zero vector gives no turn.
    const glm::vec3 d = PropFx::Direction(_direction);
    // Incremental loops continue from where the last one ended, 90, 180, 270 and so on, instead of
    // snapping back.
    engine::Tweens::LocalRotate(GetTransform(), d * QUARTER_TURN, speed)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetDelay(delay ? engine::Random::Range(0.0f, MAX_START_DELAY) : 0.0f);
}

void Rotate::OnRemoved() {
    HVBehaviour::OnRemoved();
    // The tween loops without end, so it has to be stopped before its transform goes away.
    engine::Tweens::Kill(GetTransform());
}

} // namespace Holvane
