#pragma once
// An object an enemy picks up and carries at its carry place, then drops where it stands.
#include "Src/Scripts/Interfaces/IInteractable.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace Holvane {

class InteractionUI;

class Carriable : public HVBehaviour, public IInteractable {
public:
    InteractableTypes Type() const override { return InteractableTypes::Switch; }
    // Moving, jumping and interacting; neither slashing nor growing.
    bool AllowedAction(PlayerActions action) const override;
    void OnInteract(Enemy* interactor) override;
    void OnSelect() override;
    void OnDeselect() override;

    bool IsCarried() const { return _carried; }
    Enemy* Carrier() const { return _enemy.Get(); }

protected:
    void OnCreated() override;
    void LateUpdate() override;

private:
    friend struct CarriableReflection;
    void Carry();
    void Drop(bool showPrompt);

    engine::Ref<InteractionUI> _interactionUI;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<Enemy> _enemy;
    bool _carried = false;
};

} // namespace Holvane
