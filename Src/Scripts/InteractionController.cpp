/*
 * Each physics step a sphere query picks one interactable, and a change of pick drives OnDeselect
 * and OnSelect. TryInteract runs its own query instead of reading that pick, then records what it
 * used in lastInteractionObject, which decides what the next press does. Both are kept as
 * component handles and cast back to IInteractable on reading.
 */
#include "Src/Scripts/InteractionController.h"

#include "Src/Scripts/Enemy.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <span>
#include <typeindex>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<InteractionController>("InteractionController")
                     .Base<HVBehaviour>()
                     .Field("interactableLayers", &InteractionController::interactableLayers)
                     .Field("interactRange", &InteractionController::interactRange)
                     .Method("TryInteract", &InteractionController::TryInteract);

// Templates name the layer when they are read, so it exists before any is loaded.
const bool layerNamed = [] {
    if (engine::Layers::NameToLayer("Interactable") < 0)
        engine::Layers::SetName(InteractionController::INTERACTABLE_LAYER, "Interactable");
    return true;
}();

// Cross-cast from the interface to the component base that the handles need. Null gives null, as
// does an interactable that is not a component, so either one empties the handle.
engine::Component* AsComponent(IInteractable* interactable) {
    return dynamic_cast<engine::Component*>(interactable);
}

} // namespace

std::string InteractableText(const IInteractable* interactable) {
    const auto* component = dynamic_cast<const engine::Component*>(interactable);
    if (!component) return "";
    return component->Name() + " (" + engine::Registry::ClassNameOf(typeid(*component)) + ")";
}

engine::Animator* InteractorAnimator(Enemy* enemy) {
    if (!enemy) return nullptr;
    return enemy->animator() ? enemy->animator() : enemy->GetComponent<engine::Animator>();
}

void InteractionController::OnCreated() {
    HVBehaviour::OnCreated();
    (void)layerNamed;
    _enemy = GetComponent<Enemy>();
}

IInteractable* InteractionController::lastInteraction() const {
    return dynamic_cast<IInteractable*>(lastInteractionObject.Get());
}

void InteractionController::SetLastInteraction(IInteractable* interaction) {
    lastInteractionObject = engine::Ref<engine::Component>(AsComponent(interaction));
}

IInteractable* InteractionController::SelectedInteractable() const {
    return dynamic_cast<IInteractable*>(_selectedInteractable.Get());
}

Enemy* InteractionController::Interactor() {
    if (!_enemy) _enemy = GetComponent<Enemy>();
    return _enemy.Get();
}

IInteractable* InteractionController::GetClosestInteractable() {
    // The default mask is 1 << 8 = 256, the bit of layer 8 alone. At most 10 colliders fit the
    // buffer, and those without an IInteractable take up slots too.
    const int n = engine::Physics::OverlapSphereNonAlloc(GetTransform()->Position(), interactRange,
                                                         std::span(_interactableCache),
                                                         static_cast<uint32_t>(interactableLayers));
    for (int i = 0; i < n; ++i) {
        const engine::Collider* collider = _interactableCache[static_cast<size_t>(i)].Get();
        if (!collider) continue;
        if (auto* found = collider->GetGameObject()->GetComponent<IInteractable>()) return found;
    }
    return nullptr;
}

void InteractionController::FixedUpdate() {
    // Read before the handle is overwritten below. A pick destroyed since the last step reads as
    // null here and gets no OnDeselect.
    IInteractable* old = SelectedInteractable();
    IInteractable* now = GetClosestInteractable();
    _selectedInteractable = AsComponent(now);
    if (now == old) return;
    if (old) old->OnDeselect();
    if (now) now->OnSelect();
}

void InteractionController::TryInteract() {
    IInteractable* found = GetClosestInteractable();
    Enemy* enemy = Interactor();
    // A held Basic does not enter this branch: it is replaced by whatever was found.
    if (IInteractable* held = lastInteraction(); held && held->Type() == InteractableTypes::Switch) {
        // Undoing the held interaction (dropping what is carried) takes the whole press.
        held->OnInteract(enemy);
        // Cleared after OnInteract, so the interaction still counts as held during that call.
        SetLastInteraction(nullptr);
        return;
    }
    engine::Log::Info("INTERACT WITH: " + InteractableText(found));
    if (found) found->OnInteract(enemy);
    // With nothing in range this stores null, which also forgets a held Basic.
    SetLastInteraction(found);
}

} // namespace Holvane
