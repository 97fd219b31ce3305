/*
 * Listens to the player's OnClickExtra while the bonus is active and spawns the hole template at
 * the position of the target held at that click.
 */
#include "Src/Scripts/Bonuses/BlackHole.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/PropFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BlackHole>("BlackHole")
                     .Base<Bonus>()
                     .Field("_blackHoleTemplate", &BlackHole::_blackHoleTemplate)
                     .Field("_currentTarget", &BlackHole::_currentTarget)
                     .Method("SpawnHole", &BlackHole::SpawnHole);

} // namespace

void BlackHole::Activate() {
    Bonus::Activate();
    if (Player* p = player()) {
        // Clearing first keeps a repeated Activate from leaving two subscriptions.
        p->OnClickExtra.UnsubscribeAll(this);
        p->OnClickExtra.Subscribe(this, &BlackHole::SpawnHole);
    }
}

void BlackHole::Deactivate() {
    Bonus::Deactivate();
    if (Player* p = player()) p->OnClickExtra.UnsubscribeAll(this);
}

void BlackHole::SpawnHole() {
    Enemy* target = player() ? player()->Target() : nullptr;
    if (!target) return;
    engine::Transform* at = target->GetTransform();
    // Only the last enemy is remembered: clicks while holding A, A, B and A again open three
    // holes, the second click being refused.
    if (_currentTarget.Get() == at) return;
    _currentTarget = at;
    PropFx::SpawnEffect(_blackHoleTemplate, at->Position(), PropFx::MapObject(*this));
}

} // namespace Holvane
