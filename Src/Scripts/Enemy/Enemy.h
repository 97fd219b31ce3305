#pragma once
// An enemy of a step. For now only what the maps need: the step it belongs to, its wake-up
// on the controller's landing and its leaving the step when destroyed.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Holvane {

class Step;

class Enemy : public HVBehaviour {
public:
    engine::Ref<Step> hisStep;
    // Where the controller aims while it holds this enemy; the enemy's own object if unset.
    engine::Ref<engine::Transform> lookPoint;

    // The controlled flag only, until the enemy's commands arrive.
    void StartControlled() { _controlled = true; }
    void EndControlled() { _controlled = false; }
    bool IsControlled() const { return _controlled; }

    // Wakes the enemy once the controller has landed on its step.
    void Activation();
    bool IsActivated() const { return _activated; }
    void ResetLookAt() {}

protected:
    void OnDestroyNotQuitting() override;

private:
    bool _activated = false;
    bool _controlled = false;
};

} // namespace Holvane
