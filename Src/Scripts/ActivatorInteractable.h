#pragma once
// A switch an enemy works: a push button that raises onUse at every use, or, when the level
// data gives it onSwitch calls, a toggle that raises onUse and onSwitch in turn. A one-use
// switch works once and then leaves the interactable layer.
#include "Src/Scripts/Interfaces/IInteractable.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/CallList.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Holvane {

class InteractionUI;

class ActivatorInteractable : public HVBehaviour, public IInteractable {
public:
    bool isOneUse = false;
    engine::CallList onUse;
    engine::CallList onSwitch;

    InteractableTypes Type() const override { return InteractableTypes::Basic; }
    // Every order; only None is refused.
    bool AllowedAction(PlayerActions action) const override;
    void OnInteract(Enemy* interactor) override;
    void OnSelect() override;
    void OnDeselect() override;

    // The switch animation's event: raises the event of the state the last use left.
    void OnUse();
    bool IsUsed() const { return _used; }

protected:
    void OnCreated() override;

private:
    friend struct ActivatorInteractableReflection;
    engine::Ref<InteractionUI> _ui;
    engine::Ref<engine::Animator> _animator;
    bool _used = false;
};

} // namespace Holvane
