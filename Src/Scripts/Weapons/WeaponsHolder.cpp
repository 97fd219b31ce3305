/*
 * Keeps a weapon type and a flag for whether the weapon colliders count as off. Switching changes
 * that flag alone and touches no collider here. A call asking for the state already held does
 * nothing, and SetWeapon stores its type unchecked.
 */
#include "Src/Scripts/Weapons/WeaponsHolder.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<WeaponsHolder>("WeaponsHolder")
                     .Base<HVBehaviour>()
                     .Method("ActivateWeaponColliders", &WeaponsHolder::ActivateWeaponColliders)
                     .Method("DeactivateWeaponColliders", &WeaponsHolder::DeactivateWeaponColliders);

} // namespace

void WeaponsHolder::OnCreated() { HVBehaviour::OnCreated(); }

void WeaponsHolder::SetWeapon(WeaponType_e weaponType) { currentWeapon = weaponType; }

void WeaponsHolder::ActivateWeaponColliders() {
    if (_deactivated) SetWeaponColliders(true);
}

void WeaponsHolder::DeactivateWeaponColliders() {
    if (!_deactivated) SetWeaponColliders(false);
}

void WeaponsHolder::SetWeaponColliders(bool value) { _deactivated = !value; }

} // namespace Holvane
