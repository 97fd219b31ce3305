#pragma once
// An enemy's interaction selector: each physics step it selects the first interactable in its
// range, and on an interact order it uses the selection or undoes the held interaction. The
// interaction it holds limits the orders the enemy may be given.
#include "Src/Scripts/Interfaces/IInteractable.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

#include <array>

namespace engine {
class Animator;
class Collider;
} // namespace engine

namespace Holvane {

class InteractionController : public HVBehaviour {
public:
    // Named by the game at start-up; a usable switch sits on it until it is used up.
    static constexpr int INTERACTABLE_LAYER = 8;
    static constexpr size_t CACHE_SIZE = 10;

    int interactableLayers = 1 << INTERACTABLE_LAYER;
    float interactRange = 1.5f;
    // A handle, so an interactable destroyed while held reads as none.
    engine::Ref<engine::Component> lastInteractionObject;

    IInteractable* lastInteraction() const;
    void SetLastInteraction(IInteractable* interaction);
    IInteractable* SelectedInteractable() const;

    void TryInteract();

protected:
    void OnCreated() override;
    void FixedUpdate() override;

private:
    // The first interactable of the physics query's order, not the nearest.
    IInteractable* GetClosestInteractable();
    Enemy* Interactor();

    std::array<engine::Ref<engine::Collider>, CACHE_SIZE> _interactableCache;
    engine::Ref<engine::Component> _selectedInteractable;
    engine::Ref<Enemy> _enemy;
};

// The log's text of an interactable: its object's name and its class.
std::string InteractableText(const IInteractable* interactable);
// The animator an interactable plays on the enemy that uses it.
engine::Animator* InteractorAnimator(Enemy* enemy);

} // namespace Holvane
