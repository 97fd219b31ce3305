#pragma once
// Where the player's ears are; sits on the camera. With several, the last one enabled hears.
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
