/*
 * Keeps the unlock table sorted and tracks the entry the player is heading for. OnCreated sorts,
 * picks the current entry and then listens for Win, which picks it again. GetProgress measures the
 * saved level between the current entry and the one before it, while Granted looks for the entry
 * matching the level just won, whichever entry is current. UnlocksOnNext and UnlockGamepadLevel
 * both rest on Granted, so the title and the grant agree as long as the saved values do not change
 * between them.
 */
#include "Src/Scripts/Menus/UnlockManager.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiSprite.h"

#include <algorithm>

namespace Holvane {

namespace {

const auto regData = engine::Reflect<UnlockManager::Data>("UnlockManager.Data")
                         .Field("sButton", &UnlockManager::Data::sButton)
                         .Field("unlockLevel", &UnlockManager::Data::unlockLevel)
                         .Field("isReward", &UnlockManager::Data::isReward)
                         .Field("lockLevel", &UnlockManager::Data::lockLevel)
                         .Field("gamepadLevel", &UnlockManager::Data::gamepadLevel);

const auto reg = engine::Reflect<UnlockManager>("UnlockManager")
                     .Base<HVBehaviour>()
                     .Field("buttons", &UnlockManager::buttons)
                     .Method("UpdateCurrent", &UnlockManager::UpdateCurrent)
                     .Method("UnlockGamepadLevel", &UnlockManager::UnlockGamepadLevel);

} // namespace

// Prepared at creation rather than at start, so the controller screen of the first Home,
// which may come first, already reads the sorted table.
void UnlockManager::OnCreated() {
    HVBehaviour::OnCreated();
    // UpdateCurrent takes the first match and GetProgress takes the neighbour before it as the
    // bar's start, so both need rising unlock levels.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Data& a, const Data& b) { return a.unlockLevel < b.unlockLevel; });
    UpdateCurrent();
    if (Game* g = game())
        _stateListener = g->onStateChange.Subscribe(this, [this](Game::States state) {
            // Between wins the index stays put while the saved level may move on, which lets the
            // bar of a completed entry reach 1.
            if (state == Game::States::Win) UpdateCurrent();
        });
}

void UnlockManager::OnRemoved() {
    HVBehaviour::OnRemoved();
    // Zero means no subscription was made, so there is nothing to take back.
    if (Game* g = game(); g && _stateListener) g->onStateChange.Unsubscribe(_stateListener);
    _stateListener = 0;
}

void UnlockManager::UpdateCurrent() {
    if (!dataManager()) return;
    const int level = dataManager()->GetLevel();
    // An entry at exactly the saved level still lies ahead, as that level is not yet won. With
    // entries at 3 and 7, a saved 3 gives index 0 and a saved 4 gives index 1; a saved 8 finds
    // none and the index keeps its value.
    auto next = std::find_if(buttons.begin(), buttons.end(),
                             [level](const Data& entry) { return entry.unlockLevel >= level; });
    _hasPossibleUnlock = next != buttons.end();
    if (_hasPossibleUnlock) _current = static_cast<int>(next - buttons.begin());
}

const UnlockManager::Data* UnlockManager::Granted() const {
    DataManager* data = dataManager();
    if (!data) return nullptr;
    // The saved level is at least 1 (DataManager repairs it), so this cannot overflow.
    const int won = data->GetLevel() - 1;
    const int gamepadLevel = data->GetGamepadLevel();
    auto granted = std::find_if(buttons.begin(), buttons.end(), [&](const Data& entry) {
        // The second test makes the grant happen once: after the new controller level is saved,
        // the same entry no longer qualifies. The returned pointer leads into the table, so it
        // holds only while the table is unchanged.
        return entry.unlockLevel == won && entry.gamepadLevel > gamepadLevel;
    });
    return granted != buttons.end() ? &*granted : nullptr;
}

void UnlockManager::UnlockGamepadLevel() {
    // Granted returns an entry only when the saved data exists, so the data manager needs no
    // second check here.
    if (const Data* granted = Granted()) dataManager()->SetGamepadLevel(granted->gamepadLevel);
}

bool UnlockManager::UnlocksOnNext() const { return Granted() != nullptr; }

UnlockManager::Data UnlockManager::GetUnlockDataById(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) {
        engine::Log::Warning("[UnlockManager] no unlock entry " + std::to_string(index) + " in a table of " +
                             std::to_string(buttons.size()));
        return {};
    }
    return buttons[static_cast<size_t>(index)];
}

UnlockManager::Progress UnlockManager::GetProgress() const {
    if (buttons.empty() || !dataManager()) return {};
    const int target = GetUnlockDataById(_current).unlockLevel;
    // The first entry has no predecessor, so its bar counts from level 0.
    const int previous = _current > 0 ? GetUnlockDataById(_current - 1).unlockLevel : 0;
    // In 64 bits: the saved level and the table's levels may each be anywhere in the int range.
    const long long level = dataManager()->GetLevel();
    const long long span = static_cast<long long>(target) - previous;
    // Two entries at the same level leave no distance to divide by.
    if (span == 0) {
        engine::Log::Warning("[UnlockManager] unlock entries " + std::to_string(_current - 1) + " and " +
                             std::to_string(_current) + " share level " + std::to_string(target) +
                             "; the bar stays empty");
        return {};
    }
    const float divisor = static_cast<float>(span);
    // The start is one win behind the end. With entries at 3 and 7 and the second one current, a
    // saved 6 gives 1/4 to 2/4 and a saved 8 gives 3/4 to 1. A saved 4 gives -1/4 to 0, so the
    // start can lie below zero.
    return {static_cast<float>(level - previous - 2) / divisor,
            static_cast<float>(level - previous - 1) / divisor};
}

} // namespace Holvane
