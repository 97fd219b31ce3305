#pragma once
// The world-space prompt over an interactable: shown while an enemy selects it, facing the controller.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Holvane {

class InteractionUI : public HVBehaviour {
public:
    void Activate();
    void Deactivate();

protected:
    void OnCreated() override;
    void Start() override;

private:
    // Aimed once: a controller swapped in later is not followed.
    void SetLookAt();

    engine::Ref<engine::Animator> _animator;
};

} // namespace Holvane
