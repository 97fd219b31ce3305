#pragma once
// An enemy's weapons: the one shown, its swap, and the hitting window of its colliders.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace Holvane {

class WeaponsHolder : public HVBehaviour {
public:
    // A type's value is its index in `weapons`.
    enum class WeaponType_e : int { None = 0, Axe = 1, Bow = 2, Mass = 3, Spear0 = 4, Spear1 = 5, Sword = 6 };

    std::vector<engine::Ref<engine::GameObject>> weapons;
    WeaponType_e currentWeapon = WeaponType_e::None;

    void SetWeapon(WeaponType_e weaponType);
    // Animation events opening and closing a swing's hitting window.
    void ActivateWeaponColliders();
    void DeactivateWeaponColliders();
    bool CollidersDeactivated() const { return _deactivated; }
    // The entry of `type`; null when the list has none or it is empty.
    engine::GameObject* Weapon(WeaponType_e type) const;

protected:
    void OnCreated() override;

private:
    void SetWeaponColliders(bool value);
    bool HasEntry(WeaponType_e type) const;

    std::vector<engine::Ref<engine::Collider>> _weaponsColliders;
    bool _deactivated = true;
};

} // namespace Holvane
