/*
 * Shows one weapon at a time from a list indexed by weapon type and swaps it with two scale
 * tweens. SetWeapon shrinks and hides the old object while the new one waits, then grows.
 * OnCreated gathers the colliders of all listed weapons, so the hitting window switches them
 * together, whichever weapon is shown. The _deactivated flag remembers the window's state and lets
 * repeated open or close calls pass without work.
 */
#include "Src/Scripts/WeaponsHolder.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <string>

namespace Holvane {

namespace {

using WeaponType = WeaponsHolder::WeaponType_e;

const auto regEnum = engine::ReflectEnum<WeaponType>("WeaponType_e")
                         .Value("None", WeaponType::None)
                         .Value("Axe", WeaponType::Axe)
                         .Value("Bow", WeaponType::Bow)
                         .Value("Mass", WeaponType::Mass)
                         .Value("Spear0", WeaponType::Spear0)
                         .Value("Spear1", WeaponType::Spear1)
                         .Value("Sword", WeaponType::Sword);

const auto reg = engine::Reflect<WeaponsHolder>("WeaponsHolder")
                     .Base<HVBehaviour>()
                     .Field("weapons", &WeaponsHolder::weapons)
                     .Field("currentWeapon", &WeaponsHolder::currentWeapon)
                     .Method("ActivateWeaponColliders", &WeaponsHolder::ActivateWeaponColliders)
                     .Method("DeactivateWeaponColliders", &WeaponsHolder::DeactivateWeaponColliders);

constexpr float SwapTime = 0.25f;

} // namespace

// Guards the cast to an index: Sword is 6, so it needs a list of at least seven entries. An empty
// list has no entry even for None.
bool WeaponsHolder::HasEntry(WeaponType_e type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(weapons.size());
}

engine::GameObject* WeaponsHolder::Weapon(WeaponType_e type) const {
    return HasEntry(type) ? weapons[static_cast<size_t>(type)].Get() : nullptr;
}

void WeaponsHolder::OnCreated() {
    HVBehaviour::OnCreated();
    _deactivated = true;
    _weaponsColliders.clear();
    for (auto& weapon : weapons)
        if (weapon)
            for (engine::Collider* c : weapon->GetComponentsInChildren<engine::Collider>(true))
                _weaponsColliders.emplace_back(c);
    if (engine::GameObject* current = Weapon(currentWeapon)) current->SetActive(true);
}

// A swap takes two SwapTime spans: the old weapon shrinks from 0 to 0.25, the new one grows from
// 0.25 to 0.5. A refused type returns before currentWeapon or a tween is touched.
void WeaponsHolder::SetWeapon(WeaponType_e weaponType) {
    // None may have an empty entry (the enemy goes unarmed); any other type needs its object.
    if (!HasEntry(weaponType) || (weaponType != WeaponType_e::None && !Weapon(weaponType))) {
        engine::Log::Error("[WeaponsHolder] " + GetGameObject()->Name() + " has no weapon of type " +
                           std::to_string(static_cast<int>(weaponType)) + "; the weapon is unchanged");
        return;
    }
    engine::GameObject* previous = Weapon(currentWeapon);
    currentWeapon = weaponType;
    engine::GameObject* next = Weapon(weaponType);

    if (previous) {
        engine::Transform* t = previous->GetTransform();
        engine::Tweens::Kill(t);
        // The weapon may be destroyed while it shrinks, so the completion asks the Ref again.
        engine::Ref<engine::GameObject> hide(previous);
        engine::Tweens::Scale(t, 0.0f, SwapTime).SetEase(engine::Ease::InBack).OnComplete([hide] {
            if (engine::GameObject* o = hide.Get()) o->SetActive(false);
        });
    }
    if (next) {
        engine::Transform* t = next->GetTransform();
        // Also ends the shrink just started when the weapon is the current one again.
        engine::Tweens::Kill(t);
        // Zero scale is set before activation; otherwise the new weapon would stand at its old
        // size through the delay, beside the shrinking one.
        t->SetLocalScale(glm::vec3(0.0f));
        next->SetActive(true);
        engine::Tweens::Scale(t, glm::vec3(1.0f), SwapTime).SetEase(engine::Ease::OutBack).SetDelay(SwapTime);
    }
}

void WeaponsHolder::ActivateWeaponColliders() {
    if (_deactivated) SetWeaponColliders(true);
}

void WeaponsHolder::DeactivateWeaponColliders() {
    if (!_deactivated) SetWeaponColliders(false);
}

void WeaponsHolder::SetWeaponColliders(bool value) {
    // The flag changes even when the collider list is empty, and colliders destroyed since
    // OnCreated are skipped.
    _deactivated = !value;
    for (auto& c : _weaponsColliders)
        if (engine::Collider* collider = c.Get()) collider->SetEnabled(value);
}

} // namespace Holvane
