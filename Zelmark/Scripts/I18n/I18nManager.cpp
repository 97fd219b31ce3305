/*
 * Keeps the chosen language in the data manager and hands out texts and flags for it. At start
 * InitLanguage leaves a stored choice alone, or derives a code from the device language and passes
 * it to SetLanguage. A text goes from an element's key through GetString to the table holder, with
 * the stored code picking the table. Elements add and remove themselves, and SetLanguage walks
 * their list after storing the new code.
 */
#include "Zelmark/Scripts/I18n/I18nManager.h"

#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nElement.h"
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/UiSprite.h"

#include <algorithm>
#include <utility>

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<I18nManager>("I18nManager")
                     .Base<BaseManager>()
                     .Order(-14)
                     .Field("i18NResourcesManager", &I18nManager::i18NResourcesManager)
                     .Field("onChange", &I18nManager::onChange);

constexpr const char* DEFAULT_LANGUAGE = "EN";

using L = engine::SystemLanguage;
// Basque and Catalan read Spanish, Belarusian and Ukrainian Russian; Hebrew and Indonesian
// keep their older codes.
constexpr std::pair<L, const char*> CODES[] = {
    {L::Afrikaans, "AF"},
    {L::Arabic, "AR"},
    {L::Basque, "ES"},
    {L::Belarusian, "RU"},
    {L::Bulgarian, "BG"},
    {L::Catalan, "ES"},
    {L::Chinese, "ZH"},
    {L::ChineseSimplified, "ZH"},
    {L::ChineseTraditional, "ZH"},
    {L::Czech, "CS"},
    {L::Danish, "DA"},
    {L::Dutch, "NL"},
    {L::English, "EN"},
    {L::Estonian, "ET"},
    {L::Faroese, "FO"},
    {L::Finnish, "FI"},
    {L::French, "FR"},
    {L::German, "DE"},
    {L::Greek, "EL"},
    {L::Hebrew, "IW"},
    {L::Hungarian, "HU"},
    {L::Icelandic, "IS"},
    {L::Indonesian, "IN"},
    {L::Italian, "IT"},
    {L::Japanese, "JA"},
    {L::Korean, "KO"},
    {L::Latvian, "LV"},
    {L::Lithuanian, "LT"},
    {L::Norwegian, "NO"},
    {L::Polish, "PL"},
    {L::Portuguese, "PT"},
    {L::Romanian, "RO"},
    {L::Russian, "RU"},
    {L::SerboCroatian, "SH"},
    {L::Slovak, "SK"},
    {L::Slovenian, "SL"},
    {L::Spanish, "ES"},
    {L::Swedish, "SV"},
    {L::Thai, "TH"},
    {L::Turkish, "TR"},
    {L::Ukrainian, "RU"},
    {L::Vietnamese, "VI"},
};

} // namespace

std::string I18nManager::LanguageCode(engine::SystemLanguage language) {
    for (const auto& [value, code] : CODES)
        if (value == language) return code;
    return DEFAULT_LANGUAGE;
}

void I18nManager::Awake() {
    RegisterSlot(this);
    // Only logged: the language is still chosen and stored below, since that needs the data
    // manager and not the tables.
    if (!i18NResourcesManager)
        engine::Log::Error(
            "[I18n] I18nManager has no table holder (i18NResourcesManager); texts show their keys");
    InitLanguage();
}

void I18nManager::InitLanguage() {
    HVManager* kit = hvManager();
    HVDataManager* data = kit ? kit->dataManager() : nullptr;
    if (!data) {
        engine::Log::Error("[I18n] no data manager; the language is not chosen");
        return;
    }
    // A stored choice wins, so a later change of the device's language does not alter it.
    if (data->HasLanguage()) return;
    SetLanguage(LanguageCode(engine::DeviceInfo::Language()));
}

std::string I18nManager::StoredLanguage() const {
    HVManager* kit = hvManager();
    HVDataManager* data = kit ? kit->dataManager() : nullptr;
    return data ? data->GetLanguage() : DEFAULT_LANGUAGE;
}

std::string I18nManager::GetString(const std::string& key, const engine::Object* debugObject) const {
    const I18nResourcesManager* tables = i18NResourcesManager.Get();
    std::string answer = tables ? tables->GetString(key, StoredLanguage(), debugObject) : key;
    // A translation that is present but empty is replaced by its key, so a caller gets an empty
    // string only for an empty key.
    return answer.empty() ? key : answer;
}

std::string I18nManager::GetLanguage() const {
    std::string lang = StoredLanguage();
    const I18nResourcesManager* tables = i18NResourcesManager.Get();
    // GetCurrentSprite builds on this, so a stored code without a table leads to the "EN" flag
    // while the store keeps the code itself.
    return tables && tables->GetStrings(lang) ? lang : DEFAULT_LANGUAGE;
}

void I18nManager::SetLanguage(const std::string& lang) {
    HVManager* kit = hvManager();
    if (HVDataManager* data = kit ? kit->dataManager() : nullptr)
        data->SetLanguage(lang);
    else
        engine::Log::Error("[I18n] no data manager; the language " + lang + " is not stored");
    // A copy: an element may come or go while the texts change.
    auto elements = _elements;
    // Each element reads the language back from the data manager, so this loop has to follow the
    // store write above. References whose element is gone are skipped.
    for (const auto& ref : elements)
        if (I18nElement* element = ref.Get()) element->UpdateText();
    // The sweep works on the real list and not on the copy, so elements added during the loop stay
    // registered.
    std::erase_if(_elements, [](const auto& ref) { return !ref; });
    onChange.Invoke();
}

std::shared_ptr<const engine::UiSprite> I18nManager::GetLangSprite(const std::string& lang) const {
    const I18nResourcesManager* tables = i18NResourcesManager.Get();
    return tables ? tables->GetSprite(lang) : nullptr;
}

std::shared_ptr<const engine::UiSprite> I18nManager::GetCurrentSprite() const {
    return GetLangSprite(GetLanguage());
}

// Duplicates are not checked: an element added twice would be refreshed twice. I18nElement adds
// itself once, in its Awake.
void I18nManager::AddElement(I18nElement* element) { _elements.emplace_back(element); }

void I18nManager::DelElement(I18nElement* element) {
    // Also sweeps out references whose element no longer exists, so the list does not wait for the
    // next language change to shrink.
    std::erase_if(_elements, [element](const auto& ref) { return ref == element || !ref; });
}

} // namespace Holvane::Zelmark
