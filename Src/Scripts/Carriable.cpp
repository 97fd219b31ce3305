/*
 * Toggles an object between lying free and being held by an enemy. OnInteract flips the state and
 * hands over to Carry or Drop, which undo each other's changes to the body, the collider and the
 * carrier's animation. While the object is held, LateUpdate copies the pose of the carry place
 * onto it, and drops it if the carrier has gone.
 */
#include "Src/Scripts/Carriable.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/InteractionUI.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Holvane {

// A named struct, because Carriable declares it a friend and the field it registers is private.
struct CarriableReflection {
    static inline const auto reg = engine::Reflect<Carriable>("Carriable")
                                       .Base<HVBehaviour>()
                                       .Field("_interactionUI", &Carriable::_interactionUI);
};

namespace {

constexpr int CARRY_ALLOWED = static_cast<int>(PlayerActions::Move) | static_cast<int>(PlayerActions::Jump) |
                              static_cast<int>(PlayerActions::Interact);

} // namespace

void Carriable::OnCreated() {
    HVBehaviour::OnCreated();
    _rb = GetComponent<engine::Rigidbody>();
    _collider = GetComponent<engine::Collider>();
}

bool Carriable::AllowedAction(PlayerActions action) const { return HasAnyFlag(action, CARRY_ALLOWED); }

void Carriable::OnSelect() {
    if (InteractionUI* ui = _interactionUI.Get()) ui->Activate();
}

void Carriable::OnDeselect() {
    if (InteractionUI* ui = _interactionUI.Get()) ui->Deactivate();
}

void Carriable::OnInteract(Enemy* interactor) {
    const bool wasCarried = _carried;
    _carried = !_carried;
    // A second interaction drops the object whoever makes it; the interactor is stored just on
    // pick-up.
    if (wasCarried) {
        Drop(true);
        return;
    }
    _enemy = interactor;
    Carry();
}

void Carriable::Carry() {
    // Kinematic, so that physics does not work against the pose LateUpdate writes.
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(true);
    // Off, so no search finds it while it is held.
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
    if (InteractionUI* ui = _interactionUI.Get()) ui->Deactivate();
    if (engine::Animator* a = InteractorAnimator(_enemy.Get())) a->SetBool("Carry", true);
}

// Leaves _carried to the caller: both callers have already cleared it.
void Carriable::Drop(bool showPrompt) {
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(false);
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
    if (InteractionUI* ui = _interactionUI.Get(); ui && showPrompt) ui->Activate();
    // The animator is reached through _enemy, so this has to come before the reference is cleared.
    if (engine::Animator* a = InteractorAnimator(_enemy.Get())) a->SetBool("Carry", false);
    _enemy = nullptr;
}

void Carriable::LateUpdate() {
    if (!_carried) return;
    Enemy* carrier = _enemy.Get();
    if (!carrier) {
        // The carrier is gone: the object falls from where it was last held, with no one to prompt.
        _carried = false;
        Drop(false);
        return;
    }
    // A carrier with no carry place holds the object at its own transform.
    const engine::Transform* place =
        carrier->carryPlace ? carrier->carryPlace.Get() : carrier->GetTransform();
    GetTransform()->SetPositionAndRotation(place->Position(), place->Rotation());
}

} // namespace Holvane
