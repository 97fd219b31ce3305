#pragma once
// Pulls the step's enemies toward the controlled one when its button is pressed.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace Holvane {

class CustomButton;

class AttractAction : public HVBehaviour {
public:
    engine::Ref<CustomButton> button;

protected:
    void Start() override;

private:
    void OnClick();
};

} // namespace Holvane
