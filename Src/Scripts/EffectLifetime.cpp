/*
 * Schedules the removal of its own object at creation, reading lifetime once, so the value must be
 * set before OnCreated runs.
 */
#include "Src/Scripts/EffectLifetime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<EffectLifetime>("EffectLifetime")
                     .Base<HVBehaviour>()
                     .Field("lifetime", &EffectLifetime::lifetime);

} // namespace

void EffectLifetime::OnCreated() {
    HVBehaviour::OnCreated();
    engine::Object::Destroy(GetGameObject(), lifetime);
}

} // namespace Holvane
