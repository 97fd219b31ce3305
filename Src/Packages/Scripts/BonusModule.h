#pragma once
// The one owner of the bonus powers: creates them under the game object, keeps their rounds
// (and the permanent unlocks on the device), switches them on at the start of each level and
// counts them down at each result.
#include "Src/Packages/Scripts/Bonus.h"
#include "Src/Packages/Scripts/ISingleton.h"
#include "Src/Scripts/Game.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Holvane {

class BonusModule : public ISingleton<BonusModule> {
public:
    static constexpr int32_t FULLY_UNLOCK = -1;
    static inline const std::string BONUS = "BONUS";

    // Set in the level data; replaced by their instances at creation, in the same order,
    // which is the order of every search and of activation.
    std::vector<std::shared_ptr<const engine::Template>> bonusTemplates;
    const std::vector<engine::Ref<Bonus>>& bonuses() const { return _bonuses; }

    // Gives the first bonus of that key the rounds (FULLY_UNLOCK: for good, and stored).
    static void UnlockBonus(const std::string& key, int32_t persistence);
    // Whether the bonus of that key, unless the map excludes it, has rounds or is unlocked.
    static bool IsBonusActive(const std::string& key);
    static std::vector<Bonus*> GetActiveBonuses();
    static std::vector<Bonus*> GetInactiveBonuses();
    // Takes the current map's exclusions.
    static void Reset();

protected:
    void OnCreated() override;
    void OnRemoved() override;

private:
    void SetupBonuses();
    void UpdateBonusesOnState(Game::States state);
    void SetBonus(const std::string& key, int32_t persistence);
    int32_t GetBonus(const std::string& key) const;

    void DoUnlockBonus(const std::string& key, int32_t persistence);
    bool DoIsBonusActive(const std::string& key) const;
    std::vector<Bonus*> Filter(bool active) const;
    void DoReset();

    std::vector<engine::Ref<Bonus>> _bonuses;
    std::vector<engine::Ref<Bonus>> _nonExcludedBonuses;
    engine::Ref<Game> _game;
};

} // namespace Holvane
