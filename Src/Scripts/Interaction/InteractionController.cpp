/*
 * Remembers the last interaction as a component Ref and casts back to the interface on reading.
 */
#include "Src/Scripts/Interaction/InteractionController.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<InteractionController>("InteractionController").Base<HVBehaviour>();

} // namespace

IInteractable* InteractionController::lastInteraction() const {
    return dynamic_cast<IInteractable*>(lastInteractionObject.Get());
}

// Null, or an interactable that is not a component, clears the stored reference.
void InteractionController::SetLastInteraction(IInteractable* interaction) {
    lastInteractionObject = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(interaction));
}

} // namespace Holvane
