#pragma once
// A weapon pickup in the level: the first enemy that walks into its trigger takes its weapon type.
#include "Src/Scripts/Utils/HVBehaviour.h"
#include "Src/Scripts/WeaponsHolder.h"

#include "engine/core/Template.h"
#include "engine/physics/IContactHandler.h"

#include <memory>

namespace Holvane {

class LootableWeapon : public HVBehaviour, public engine::IContactHandler {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    WeaponsHolder::WeaponType_e Type() const { return _type; }
    bool Looted() const { return _looted; }

    void OnTriggerEnter(engine::Collider* other) override;

private:
    static const bool _reflected;

    WeaponsHolder::WeaponType_e _type = WeaponsHolder::WeaponType_e::None;
    TemplateRef _fxOnLoot;
    bool _looted = false;
};

} // namespace Holvane
