#include "Zelmark/Scripts/Settings/SettingsKitLinks.h"

#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Log.h"

// The managers that are not on every kit yet are reached once their headers are part of it.
#if __has_include("Zelmark/Scripts/AdsManager.h")
#include "Zelmark/Scripts/AdsManager.h"
#define HV_SETTINGS_HAS_ADS 1
#endif
#if __has_include("Zelmark/Scripts/ABTestingManager.h")
#include "Zelmark/Scripts/ABTestingManager.h"
#define HV_SETTINGS_HAS_AB 1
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

} // namespace Holvane::Zelmark
