#pragma once
// The spinner's button handler: at most one spin a second, with no permission asked.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace Holvane {

class CustomButton;

class SpinnerAction : public HVBehaviour {
public:
    engine::Ref<CustomButton> _button;
    // Seconds of game time between two spins, and the game clock at the last one.
    float _rate = 1.0f;
    float _time = 0.0f;

    void DoSpinner();

protected:
    void Start() override;
};

} // namespace Holvane
