#include "Zelmark/Scripts/Settings/SettingsKitLinks.h"

#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

// The managers that are not on every kit yet are reached once their headers are part of it.
#if __has_include("Zelmark/Scripts/AdsManager.h")
#include "Zelmark/Scripts/AdsManager.h"
#define HV_SETTINGS_HAS_ADS 1
#endif
#if __has_include("Zelmark/Scripts/ABTestingManager.h")
#include "Zelmark/Scripts/ABTestingManager.h"
#define HV_SETTINGS_HAS_AB 1
#endif
#if __has_include("Zelmark/Scripts/I18n/LangSelector.h")
#include "Zelmark/Scripts/I18n/I18nManager.h"
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"
#include "Zelmark/Scripts/I18n/LangSelector.h"
#define HV_SETTINGS_HAS_I18N 1
#endif

namespace Holvane::Zelmark {

namespace {

HVManager* Kit() { return HVManager::instance(); }

#ifndef HV_SETTINGS_HAS_ADS
// Kept here while the kit has no advertising manager to hold it.
float sDelayOverride = -1.0f;
#endif

} // namespace

void SettingsKitLinks::DisplayGDPR() {
#ifdef HV_SETTINGS_HAS_ADS
    if (HVManager* kit = Kit(); kit && kit->adsManager()) {
        kit->adsManager()->DisplayGDPR();
        return;
    }
#endif
    engine::Log::Warning("[Zelmark - Settings] no advertising manager: data privacy is not available");
}

void SettingsKitLinks::OpenMediationDebugger() {
    engine::Log::Info("[Zelmark - Settings] the mediation debugger is not available on this platform");
}

float SettingsKitLinks::InterstitialDelayOverride() {
#ifdef HV_SETTINGS_HAS_ADS
    HVManager* kit = Kit();
    return kit && kit->adsManager() ? kit->adsManager()->delayInterstitialOverride : -1.0f;
#else
    return sDelayOverride;
#endif
}

void SettingsKitLinks::SetInterstitialDelayOverride(float delay) {
#ifdef HV_SETTINGS_HAS_ADS
    if (HVManager* kit = Kit(); kit && kit->adsManager())
        kit->adsManager()->delayInterstitialOverride = delay;
#else
    sDelayOverride = delay;
#endif
}

std::string SettingsKitLinks::PlayerSample() {
    HVManager* kit = Kit();
    if (!kit) return "";
#ifdef HV_SETTINGS_HAS_AB
    if (kit->abTestingManager()) return kit->abTestingManager()->GetPlayerSample();
#endif
    return kit->dataManager() ? kit->dataManager()->GetPlayerSample() : "";
}

std::string SettingsKitLinks::ConvertSample(const std::string& sample) {
#ifdef HV_SETTINGS_HAS_AB
    if (HVManager* kit = Kit(); kit && kit->abTestingManager())
        return kit->abTestingManager()->ConvertSample(sample);
#endif
    return sample;
}

std::vector<std::string> SettingsKitLinks::LoadedLanguages() {
    std::vector<std::string> codes;
#ifdef HV_SETTINGS_HAS_I18N
    HVManager* kit = Kit();
    I18nManager* i18n = kit ? kit->i18nManager() : nullptr;
    if (I18nResourcesManager* tables = i18n ? i18n->i18NResourcesManager.Get() : nullptr)
        for (const auto& entry : tables->i18ns)
            codes.push_back(entry.first);
#endif
    return codes;
}

std::shared_ptr<const engine::UiSprite> SettingsKitLinks::CurrentFlag() {
#ifdef HV_SETTINGS_HAS_I18N
    if (HVManager* kit = Kit(); kit && kit->i18nManager()) return kit->i18nManager()->GetCurrentSprite();
#endif
    return nullptr;
}

engine::GameObject* SettingsKitLinks::CreateLangEntry(engine::GameObject* parent) {
    engine::Button* button = engine::UiFactory::CreateButton(parent, "LangEN", "");
    engine::UiImage* flag =
        engine::UiFactory::CreateImage(button->GetGameObject(), "Flag", nullptr, {160, 110});
#ifdef HV_SETTINGS_HAS_I18N
    LangSelector* selector = button->GetGameObject()->AddComponent<LangSelector>();
    selector->bLang = engine::Ref<engine::Button>(button);
    selector->icon = engine::Ref<engine::UiImage>(flag);
#else
    (void)flag;
#endif
    return button->GetGameObject();
}

bool SettingsKitLinks::InitLangEntry(engine::GameObject* entry, const std::string& code,
                                     std::function<void()> onChoose) {
#ifdef HV_SETTINGS_HAS_I18N
    if (LangSelector* selector = entry ? entry->GetComponent<LangSelector>() : nullptr) {
        selector->Init(code, std::move(onChoose));
        return true;
    }
#else
    (void)code;
    (void)onChoose;
#endif
    engine::Log::Error("[Zelmark - Settings] language entry " +
                       (entry ? entry->Name() : std::string("(none)")) + " has no language selector");
    return false;
}

} // namespace Holvane::Zelmark
