/*
 * Keeps a light listed in RenderWorld while it is enabled; Main picks the front of that list, or
 * null when it is empty.
 */
#include "engine/render/Light.h"

#include "engine/core/Registry.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
const auto reg = Reflect<Light>("Light")
                     .Base<Behaviour>()
                     .Field("color", &Light::color)
                     .Field("intensity", &Light::intensity);
}

Light* Light::Main() {
    const auto& lights = RenderWorld::Lights();
    return lights.empty() ? nullptr : lights.front();
}

// May repeat the removal already done by OnDisable.
Light::~Light() { RenderWorld::Remove(this); }

void Light::OnEnable() { RenderWorld::Add(this); }
void Light::OnDisable() { RenderWorld::Remove(this); }

} // namespace engine
