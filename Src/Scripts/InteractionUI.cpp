/*
 * Turns the prompt toward the player's character once, at Start, and plays its appearance and
 * disappearance through two animator triggers. The animator is looked up at creation and held by
 * handle, so without one both calls do nothing.
 */
#include "Src/Scripts/InteractionUI.h"

#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/animator/Animator.h"
#include "engine/animation/constraints/LookAtConstraint.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<InteractionUI>("InteractionUI")
                     .Base<HVBehaviour>()
                     .Method("Activate", &InteractionUI::Activate)
                     .Method("Deactivate", &InteractionUI::Deactivate);

} // namespace

void InteractionUI::OnCreated() {
    HVBehaviour::OnCreated();
    _animator = GetComponent<engine::Animator>();
}

void InteractionUI::Start() { SetLookAt(); }

void InteractionUI::SetLookAt() {
    auto* lookAt = GetComponent<engine::LookAtConstraint>();
    Player* p = player();
    Character* controller = p ? p->character.Get() : nullptr;
    if (!lookAt || !controller) return;
    // SetSource below writes slot 0, so an empty source is added first when the constraint has
    // none. A source already there is overwritten, not joined by a second.
    if (lookAt->SourceCount() == 0) lookAt->AddSource({});
    lookAt->SetSource(0, {controller->GetTransform(), 1.0f});
}

void InteractionUI::Activate() {
    if (engine::Animator* a = _animator.Get()) a->SetTrigger("Start");
}

void InteractionUI::Deactivate() {
    if (engine::Animator* a = _animator.Get()) a->SetTrigger("Stop");
}

} // namespace Holvane
