#pragma once
// An object of the level that an enemy can use: carried, or worked like a switch.
#include "Src/Scripts/PlayerActions.h"

namespace Holvane {

class Enemy;

enum class InteractableTypes : int { Basic = 0, Switch = 1 };

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual InteractableTypes Type() const = 0;
    // Whether an enemy that holds this interaction may still do `action`.
    virtual bool AllowedAction(PlayerActions action) const = 0;
    virtual void OnInteract(Enemy* interactor) = 0;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

} // namespace Holvane
