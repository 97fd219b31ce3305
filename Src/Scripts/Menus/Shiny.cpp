/*
 * Starts one endless tween along x at an even pace; the Restart loop jumps back to the starting
 * point after each pass, so the shine sweeps one way and never travels back.
 */
#include "Src/Scripts/Menus/Shiny.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Shiny>("Shiny")
                     .Base<HVBehaviour>()
                     .Field("speed", &Shiny::speed)
                     .Field("destinationX", &Shiny::destinationX);

} // namespace

void Shiny::Start() {
    engine::Tweens::MoveAxis(GetTransform(), engine::Axis::X, destinationX, speed)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

} // namespace Holvane
