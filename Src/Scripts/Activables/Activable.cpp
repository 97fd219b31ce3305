/*
 * Starts a prop's automatic behaviour once, on the first update that finds the game playing and
 * automaticMove set. Derived props override the operations they need.
 */
#include "Src/Scripts/Activables/Activable.h"

#include "Src/Scripts/PropFx.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Activable>("Activable")
                     .Base<HVBehaviour>()
                     .Field("automaticMove", &Activable::automaticMove)
                     .Field("progression", &Activable::progression)
                     .Method("Activate", &Activable::Activate)
                     .Method("Deactivate", &Activable::Deactivate)
                     .Method("AutomaticBehaviour", &Activable::AutomaticBehaviour)
                     .Method("ActivateStep", &Activable::ActivateStep);

} // namespace

void Activable::ActivateStep(float) {}

void Activable::Update() {
    if (!automaticMove || _activated || !PropFx::IsPlaying(*this)) return;
    // Set before the call and not reset here, so later pauses or restarts of play do not run the
    // behaviour again.
    _activated = true;
    AutomaticBehaviour();
}

} // namespace Holvane
