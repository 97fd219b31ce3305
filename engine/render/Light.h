#pragma once
// A directional light shining along its transform's +Z. The first enabled light lights
// the scene; the ambient part lives in RenderSettings.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

class Light : public Behaviour {
public:
    Color color = Color::White;
    float intensity = 1.0f;

    static Light* Main();

    // Also on the way out when no disable step runs (a runtime reset).
    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
