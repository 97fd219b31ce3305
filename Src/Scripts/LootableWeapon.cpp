/*
 * Hands a weapon type to an enemy that enters the trigger, in two stages. The entry checks the
 * entrant, plays a sound and marks the pickup as looted; a quarter-second shrink follows, and its
 * completion gives the weapon, spawns the effect and destroys the object. The stages share only
 * handles, because either side may be gone by the end of the tween.
 */
#include "Src/Scripts/LootableWeapon.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

namespace Holvane {

// A static member, so the registration can name the private fields. The comma operator drops the
// result of the chain and leaves true as the value.
const bool LootableWeapon::_reflected = (engine::Reflect<LootableWeapon>("LootableWeapon")
                                             .Base<HVBehaviour>()
                                             .Field("_type", &LootableWeapon::_type)
                                             .Field("_fxOnLoot", &LootableWeapon::_fxOnLoot)
                                             .Field("_looted", &LootableWeapon::_looted),
                                         true);

void LootableWeapon::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* entrant = other ? other->GetGameObject() : nullptr;
    if (!entrant || !entrant->CompareTag("Enemy") || _looted) return;
    // An entrant with no holder cannot take the weapon, so the pickup stays for the next one.
    WeaponsHolder* holder = entrant->GetComponentInParent<WeaponsHolder>();
    if (!holder) return;

    Zelmark::HVManager* kit = hvManager();
    // The sound is optional: without the kit or its sound manager the pickup goes on silently.
    if (auto* sound = kit ? kit->soundManager() : nullptr)
        sound->PlayEffect("Pickup", 1.0f, engine::Random::Range(0.8f, 1.2f), "", 0.03f);
    // Set before the tween starts, because the trigger can still be entered during the 0.25 s
    // shrink and a second enemy would otherwise start another handover.
    _looted = true;

    engine::Ref<WeaponsHolder> receiver(holder);
    engine::Ref<LootableWeapon> self(this);
    engine::Tweens::Scale(GetTransform(), 0.0f, 0.25f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([receiver, self] {
            LootableWeapon* me = self.Get();
            if (!me) return;
            // The enemy may have died while the pickup shrank.
            if (WeaponsHolder* h = receiver.Get()) h->SetWeapon(me->_type);
            if (me->_fxOnLoot) {
                Map* map = me->game() ? me->game()->map() : nullptr;
                engine::Object::Instantiate(me->_fxOnLoot, me->GetTransform()->Position(),
                                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                            map ? map->GetGameObject() : nullptr);
            }
            // Last, since the lines above still read this pickup's type, effect and position.
            engine::Object::Destroy(me->GetGameObject());
        });
}

} // namespace Holvane
