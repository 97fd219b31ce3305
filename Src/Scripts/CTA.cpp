#include "Src/Scripts/CTA.h"

#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/constraints/LookAtConstraint.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<CTA>("CTA").Base<HVBehaviour>().Field("isInCharacter", &CTA::isInCharacter);

} // namespace

void CTA::OnCreated() {
    HVBehaviour::OnCreated();
    if (isInCharacter) {
        if (Player* p = player()) {
            if (Character* c = p->character.Get()) {
                GetTransform()->SetParent(c->GetTransform(), true);
                _joinedController = true;
            }
            p->OnChangeCharacter.Subscribe(this, &CTA::OnChangeCharacter);
        }
    }
    if (Game* g = game()) g->onStateChange.Subscribe(this, &CTA::OnStateChange);
}

void CTA::OnStateChange(Game::States) {
    if (game() && game()->state() != Game::States::Playing) Destroy(GetGameObject());
}

// A map's hint is created while the controller it joins is about to be replaced by the map's
// own (or before the run's first controller exists): it moves to the new one, where it sat on
// the old one, or where it stands when it had none yet.
void CTA::OnChangeCharacter(Character* character) {
    if (!character) return;
    engine::Transform* parent = GetTransform()->Parent();
    if (parent == character->GetTransform()) return;
    const bool onController = parent && parent->GetGameObject()->GetComponent<Character>();
    if (!onController && _joinedController) return;
    GetTransform()->SetParent(character->GetTransform(), !onController);
    _joinedController = true;
    _lookAtConstraint = nullptr;
}

void CTA::Start() { TakeLookAt(); }

void CTA::TakeLookAt() {
    Player* p = player();
    Character* c = p ? p->character.Get() : nullptr;
    _lookAtConstraint = c ? c->GetComponent<engine::LookAtConstraint>() : nullptr;
}

void CTA::Update() {
    // A replaced controller leaves the handle empty.
    if (!_lookAtConstraint) TakeLookAt();
    if (GetGameObject()->ChildCount() == 0) return;
    const engine::LookAtConstraint* lookAt = _lookAtConstraint.Get();
    GetGameObject()->Child(0)->SetActive(lookAt && lookAt->Enabled());
}

} // namespace Holvane
