#pragma once
// Sends a pulse out of the controlled enemy when its button is pressed.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace Holvane {

class CustomButton;

class RepulseAction : public HVBehaviour {
public:
    engine::Ref<CustomButton> button;

protected:
    void Start() override;

private:
    void OnClick();
};

} // namespace Holvane
