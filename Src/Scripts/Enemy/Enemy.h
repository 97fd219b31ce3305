#pragma once
// An enemy of a step. For now only what the maps need: the step it belongs to, its wake-up
// on the controller's landing and its leaving the step when destroyed.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace Holvane {

class Step;

class Enemy : public HVBehaviour {
public:
    engine::Ref<Step> hisStep;

    // Wakes the enemy once the controller has landed on its step.
    void Activation();
    bool IsActivated() const { return _activated; }
    void ResetLookAt() {}

protected:
    void OnDestroyNotQuitting() override;

private:
    bool _activated = false;
};

} // namespace Holvane
