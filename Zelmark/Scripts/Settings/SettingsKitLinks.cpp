/*
 * Forwards requests from the settings windows to the kit's advertising and A/B managers. The kit
 * is looked up on each call and nothing is cached, so a manager is used as soon as the kit has it.
 * The mediation debugger is the exception: it goes straight to the mediation service.
 */
#include "Zelmark/Scripts/Settings/SettingsKitLinks.h"

#include "Zelmark/Scripts/ABTestingManager.h"
#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Log.h"
#include "engine/services/ads/IAdMediationService.h"

namespace Holvane::Zelmark {

namespace {

HVManager* Kit() { return HVManager::instance(); }

} // namespace

void SettingsKitLinks::DisplayGDPR() {
    if (HVManager* kit = Kit(); kit && kit->adsManager()) {
        kit->adsManager()->DisplayGDPR();
        return;
    }
    engine::Log::Warning("[Zelmark - Settings] no advertising manager: data privacy is not available");
}

void SettingsKitLinks::OpenMediationDebugger() {
    engine::IAdMediationService::Current().ShowMediationDebugger();
}

float SettingsKitLinks::InterstitialDelayOverride() {
    HVManager* kit = Kit();
    // The debug window takes any value below 0 as no override, so -1 also serves when there is no
    // manager.
    return kit && kit->adsManager() ? kit->adsManager()->delayInterstitialOverride : -1.0f;
}

void SettingsKitLinks::SetInterstitialDelayOverride(float delay) {
    // Without an advertising manager the value is dropped silently.
    if (HVManager* kit = Kit(); kit && kit->adsManager())
        kit->adsManager()->delayInterstitialOverride = delay;
}

std::string SettingsKitLinks::PlayerSample() {
    HVManager* kit = Kit();
    if (!kit) return "";
    // The A/B manager is asked first; the data manager's stored sample is used only when the kit
    // has none.
    if (kit->abTestingManager()) return kit->abTestingManager()->GetPlayerSample();
    return kit->dataManager() ? kit->dataManager()->GetPlayerSample() : "";
}

std::string SettingsKitLinks::ConvertSample(const std::string& sample) {
    if (HVManager* kit = Kit(); kit && kit->abTestingManager())
        return kit->abTestingManager()->ConvertSample(sample);
    return sample;
}

} // namespace Holvane::Zelmark
