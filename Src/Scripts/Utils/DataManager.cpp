/*
 * Turns the getters and setters of the saved values into calls on the static store, choosing the
 * key and the fallback for each. The two level getters also pass what they read through a repair
 * step that may write to the store, and the steps to the next or previous level start from that
 * repaired value. No copy is kept here, so each getter goes back to the store.
 */
#include "Src/Scripts/Utils/DataManager.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

#include <climits>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<DataManager>("DataManager").Base<HVBehaviour>().Order(-1);

// Builds a stored key from a prefix and a suffix: NUMCHARACTER with 3 gives "NUMCHARACTER3". Both
// parts become strings first because two string views cannot be joined with +.
std::string Joined(std::string_view head, std::string_view tail) {
    return std::string(head) + std::string(tail);
}

// Levels count from 1: a value below that (a damaged store) is put right where it is read,
// so no caller computes with it. Above, NextLevel stops at the largest int.
int Repaired(const std::string& key, int stored, int least) {
    // With least 1, a stored 7 is returned untouched; a stored 0 is logged, overwritten with 1 and
    // returned as 1, so the next read finds a valid level.
    if (stored >= least) return stored;
    engine::Log::Warning("[DataManager] the saved " + key + " " + std::to_string(stored) + " is below " +
                         std::to_string(least) + "; it is repaired to " + std::to_string(least));
    ADataManager::SetInt(key, least);
    return least;
}

} // namespace

int DataManager::GetLevel() const {
    return Repaired(LEVEL, ADataManager::GetInt(LEVEL, DEFAULT_LEVEL), DEFAULT_LEVEL);
}

int DataManager::NextLevel() {
    int level = GetLevel();
    // Adding 1 to the largest int would overflow, which is undefined in C++, so nothing is written
    // here.
    if (level == INT_MAX) {
        engine::Log::Error("[DataManager] the saved level is already the largest there is; it stays");
        return level;
    }
    ADataManager::SetInt(LEVEL, level + 1);
    return level + 1;
}

int DataManager::PrevLevel() {
    int level = GetLevel();
    // Level 5 gives 4; level 1 stays 1 and is simply written again.
    int previous = level > DEFAULT_LEVEL ? level - 1 : DEFAULT_LEVEL;
    ADataManager::SetInt(LEVEL, previous);
    return previous;
}

int DataManager::GetGamepadLevel() const {
    return Repaired(GAMEPADLEVEL, ADataManager::GetInt(GAMEPADLEVEL, DEFAULT_GAMEPAD_LEVEL),
                    DEFAULT_GAMEPAD_LEVEL);
}

void DataManager::SetGamepadLevel(int level) { ADataManager::SetInt(GAMEPADLEVEL, level); }

// The caller's key is used as it stands, without a prefix, so it must differ from the other keys.
int DataManager::GetGamepadUnlock(std::string_view key) const { return ADataManager::GetInt(key, 0); }

void DataManager::SetGamepadUnlock(std::string_view key, int value) { ADataManager::SetInt(key, value); }

bool DataManager::IsControllerTested(std::string_view controller) const {
    return ADataManager::GetBool(Joined(TEST_CONTROLLER, controller), false);
}

void DataManager::SetControllerTested(std::string_view controller) {
    ADataManager::SetBool(Joined(TEST_CONTROLLER, controller), true);
}

std::vector<int> DataManager::GetColorSkinState() const {
    // The fallback text is an empty array, so callers must not count on one entry per button.
    return ADataManager::GetArray<int>(COLOR_SKINS_STATE, "[]");
}

std::vector<int> DataManager::GetSpecialSkinState() const {
    return ADataManager::GetArray<int>(SPECIAL_SKINS_STATE, "[]");
}

std::vector<int> DataManager::GetPointerSkinsState() const {
    return ADataManager::GetArray<int>(POINTER_SKINS_STATE, "[]");
}

void DataManager::SetColorSkinsState(const std::vector<int>& states) {
    ADataManager::SetArray(COLOR_SKINS_STATE, states);
}

void DataManager::SetSpecialSkinsState(const std::vector<int>& states) {
    ADataManager::SetArray(SPECIAL_SKINS_STATE, states);
}

void DataManager::SetPointerSkinsState(const std::vector<int>& states) {
    ADataManager::SetArray(POINTER_SKINS_STATE, states);
}

std::string DataManager::GetPseudo() const { return ADataManager::GetString(PSEUDO, "Player"); }

void DataManager::SetPseudo(std::string_view pseudo) { ADataManager::SetString(PSEUDO, pseudo); }

// -1 tells that no character has been saved, since 0 is a real character.
int DataManager::GetNumCharacter() const { return ADataManager::GetInt(NUMCHARACTER, -1); }

void DataManager::SetNumCharacter(int num) { ADataManager::SetInt(NUMCHARACTER, num); }

void DataManager::UnlockNumCharacter(int num) {
    ADataManager::SetInt(Joined(NUMCHARACTER, std::to_string(num)), 1);
}

bool DataManager::IsUnlockNumCharacter(int num) {
    // Storing character 0 before the read makes a query for 0 succeed even on an empty store;
    // because of this write the method cannot be const.
    UnlockNumCharacter(0);
    return ADataManager::GetInt(Joined(NUMCHARACTER, std::to_string(num)), 0) == 1;
}

} // namespace Holvane
