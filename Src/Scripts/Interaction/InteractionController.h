#pragma once
// An enemy's interaction selector. For now only the interaction the enemy holds, which limits
// the orders it may be given; the search and the use of interactables come later.
#include "Src/Scripts/Interaction/IInteractable.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace Holvane {

class InteractionController : public HVBehaviour {
public:
    // A handle, so an interactable destroyed while held reads as none.
    engine::Ref<engine::Component> lastInteractionObject;

    IInteractable* lastInteraction() const;
    void SetLastInteraction(IInteractable* interaction);
};

} // namespace Holvane
