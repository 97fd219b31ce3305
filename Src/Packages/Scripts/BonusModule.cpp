/*
 * Keeps two lists of bonus instances: all that were created, and those the current map allows. The
 * static calls forward to the live instance and do nothing, or answer false or empty, when there
 * is none. Game state changes drive the rest: a result counts rounds down, and play switches the
 * allowed bonuses on. Queries read the allowed list, so they reflect the map seen by the last
 * Reset.
 */
#include "Src/Packages/Scripts/BonusModule.h"

#include "Src/Packages/Scripts/ExcludeBonus.h"
#include "Src/Scripts/Map/Map.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Preferences.h"

#include <algorithm>

namespace Holvane {

namespace {

const auto singletonReg = engine::Reflect<ISingleton<BonusModule>>("ISingleton<BonusModule>").Base<Module>();
const auto reg = engine::Reflect<BonusModule>("BonusModule")
                     .Base<ISingleton<BonusModule>>()
                     .Order(-1)
                     .Field("bonuses", &BonusModule::bonusTemplates);

} // namespace

void BonusModule::UnlockBonus(const std::string& key, int32_t persistence) {
    if (BonusModule* module = Instance()) module->DoUnlockBonus(key, persistence);
}

bool BonusModule::IsBonusActive(const std::string& key) {
    BonusModule* module = Instance();
    return module && module->DoIsBonusActive(key);
}

std::vector<Bonus*> BonusModule::GetActiveBonuses() {
    BonusModule* module = Instance();
    return module ? module->Filter(true) : std::vector<Bonus*>{};
}

std::vector<Bonus*> BonusModule::GetInactiveBonuses() {
    BonusModule* module = Instance();
    return module ? module->Filter(false) : std::vector<Bonus*>{};
}

void BonusModule::Reset() {
    if (BonusModule* module = Instance()) module->DoReset();
}

void BonusModule::OnCreated() {
    ISingleton::OnCreated();
    // In a duplicate the base call has already asked for its destruction; without this return it
    // would create a second set of bonuses.
    if (!IsInstance()) return;
    SetupBonuses();
    _game = engine::Ref<Game>(game());
    if (_game) _game->onStateChange.Subscribe(this, &BonusModule::UpdateBonusesOnState);
}

void BonusModule::OnRemoved() {
    ISingleton::OnRemoved();
    // Empty in a duplicate, which returned from OnCreated before subscribing.
    if (_game) _game->onStateChange.UnsubscribeAll(this);
}

void BonusModule::SetupBonuses() {
    engine::GameObject* parent = game() ? game()->GetGameObject() : nullptr;
    _bonuses.clear();
    for (const auto& bonusTemplate : bonusTemplates) {
        engine::GameObject* instance =
            bonusTemplate ? engine::Object::Instantiate(bonusTemplate, parent) : nullptr;
        // Covers an empty template, a failed instantiation and a root without a Bonus alike; the
        // rest of the list still loads.
        Bonus* bonus = instance ? instance->GetComponent<Bonus>() : nullptr;
        if (!bonus) {
            engine::Log::Error("[BonusModule] a bonus template has no Bonus on its root; it is left out");
            if (instance) engine::Object::Destroy(instance);
            continue;
        }
        // Only the permanent unlock is restored; any other stored number leaves the instance's
        // rounds as they are.
        if (GetBonus(bonus->key) == FULLY_UNLOCK) bonus->SetPersistence(FULLY_UNLOCK);
        _bonuses.emplace_back(bonus);
    }
    // Nothing counts as excluded until DoReset first looks at a map.
    _nonExcludedBonuses = _bonuses;
}

void BonusModule::UpdateBonusesOnState(Game::States state) {
    switch (state) {
    case Game::States::Lose:
    case Game::States::Win:
        // Only positive rounds count down: 2 becomes 1, then 0, which is off, while -1 never
        // changes. The full list is used, so a bonus excluded by the map loses its round too.
        for (const auto& bonus : _bonuses)
            if (bonus && bonus->persistence() >= 1) bonus->SetPersistence(bonus->persistence() - 1);
        break;
    case Game::States::Playing:
        // All go off before any goes on, so a bonus that ran out or is now excluded does not
        // linger. Bonuses can share the one extra button, and a Deactivate after another's
        // Activate would switch it off again.
        for (const auto& bonus : _bonuses)
            if (bonus) bonus->Deactivate();
        for (const auto& bonus : _nonExcludedBonuses)
            if (bonus && bonus->persistence() != 0) bonus->Activate();
        break;
    case Game::States::Home:
    case Game::States::None:
        break;
    }
}

// Straight to the device: the unlock key carries no version suffix.
void BonusModule::SetBonus(const std::string& key, int32_t persistence) {
    engine::Preferences::Current().SetInt(BONUS + key, persistence);
}

int32_t BonusModule::GetBonus(const std::string& key) const {
    return engine::Preferences::Current().GetInt(BONUS + key, 0);
}

void BonusModule::DoUnlockBonus(const std::string& key, int32_t persistence) {
    // A number of rounds lives only in the instance; just the permanent unlock reaches the device,
    // even when no instance has that key.
    if (persistence == FULLY_UNLOCK) SetBonus(key, FULLY_UNLOCK);
    auto it = std::find_if(_bonuses.begin(), _bonuses.end(),
                           [&](const engine::Ref<Bonus>& b) { return b && b->key == key; });
    if (it != _bonuses.end()) (*it)->SetPersistence(persistence);
}

bool BonusModule::DoIsBonusActive(const std::string& key) const {
    auto it = std::find_if(_nonExcludedBonuses.begin(), _nonExcludedBonuses.end(),
                           [&](const engine::Ref<Bonus>& b) { return b && b->key == key; });
    // The search covers allowed bonuses only, so an excluded one is inactive whatever rounds it
    // has left.
    return it != _nonExcludedBonuses.end() && (*it)->persistence() != 0;
}

std::vector<Bonus*> BonusModule::Filter(bool active) const {
    std::vector<Bonus*> found;
    // Comparing the two booleans lets one loop serve both queries: with active false, 0 rounds
    // gives false == false and is kept, while 2 or -1 gives true == false and is skipped.
    for (const auto& bonus : _nonExcludedBonuses)
        if (bonus && (bonus->persistence() != 0) == active) found.push_back(bonus.Get());
    return found;
}

void BonusModule::DoReset() {
    Map* map = game() ? game()->map() : nullptr;
    const ExcludeBonus* exclude = map ? map->GetGameObject()->GetComponent<ExcludeBonus>() : nullptr;
    if (!exclude) {
        _nonExcludedBonuses = _bonuses;
        return;
    }
    // Rebuilt from the full list each time, so a bonus the previous map excluded returns, with its
    // rounds intact, on a map that allows it.
    _nonExcludedBonuses.clear();
    for (const auto& bonus : _bonuses) {
        const auto& keys = exclude->bonuses;
        if (bonus && std::find(keys.begin(), keys.end(), bonus->key) == keys.end())
            _nonExcludedBonuses.push_back(bonus);
    }
}

} // namespace Holvane
