#pragma once
// Scene-wide lighting: a hemisphere ambient, sky colour from above and ground colour from
// below, added to the directional light.
#include "engine/core/Color.h"

namespace engine {

class RenderSettings {
public:
    RenderSettings() = delete;

    static Color AmbientSky();
    static Color AmbientGround();
    static void SetAmbient(Color sky, Color ground);
    static void SetAmbient(Color both) { SetAmbient(both, both); }
    // Back to the defaults (the runtime's reset does this).
    static void Reset();
};

} // namespace engine
