/*
 * Passes typed reads and writes to the current Preferences store, with each key first run through
 * GetKey. Booleans travel as integers, and ParseStored is the shared first step for the JSON
 * readers in the header.
 */
#include "Zelmark/Scripts/Abstracts/ADataManager.h"

#include "engine/platform/Preferences.h"

namespace Holvane {

namespace {

engine::Preferences& Store() { return engine::Preferences::Current(); }

} // namespace

// The key "COINS" at version 1 ends in "COINS1". Code that reaches the store directly has to use
// this form to find the same entry.
std::string ADataManager::GetKey(std::string_view key) {
    return std::string(_prefix) + std::string(key) + std::to_string(_version);
}

bool ADataManager::HasKey(std::string_view key) { return Store().HasKey(GetKey(key)); }

void ADataManager::DeleteKey(std::string_view key) { Store().DeleteKey(GetKey(key)); }

void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) Store().DeleteAll();
}

void ADataManager::ForceSave() { Store().Save(); }

int ADataManager::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(GetKey(key), defaultValue);
}

void ADataManager::SetInt(std::string_view key, int value) { Store().SetInt(GetKey(key), value); }

// A stored 2 reads as false, even when defaultValue is true; the default serves only an absent
// key.
bool ADataManager::GetBool(std::string_view key, bool defaultValue) {
    return Store().GetInt(GetKey(key), defaultValue ? 1 : 0) == 1;
}

void ADataManager::SetBool(std::string_view key, bool value) { Store().SetInt(GetKey(key), value ? 1 : 0); }

float ADataManager::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(GetKey(key), defaultValue);
}

void ADataManager::SetFloat(std::string_view key, float value) { Store().SetFloat(GetKey(key), value); }

std::string ADataManager::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(GetKey(key), defaultValue);
}

void ADataManager::SetString(std::string_view key, std::string_view value) {
    Store().SetString(GetKey(key), value);
}

// Returns nothing on bad text and logs the parser's message, so callers need not report that case
// again.
std::optional<engine::Json> ADataManager::ParseStored(std::string_view key, const std::string& text) {
    std::string error;
    auto json = engine::Parse(text, &error);
    if (!json)
        engine::Log::Error("[ADataManager] " + GetKey(key) + " is not valid JSON (" + error +
                           "); using the default");
    return json;
}

} // namespace Holvane
