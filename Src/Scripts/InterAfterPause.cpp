#include "Src/Scripts/InterAfterPause.h"

#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVManager.h"
#if __has_include("Zelmark/Scripts/AdsManager.h")
#include "Zelmark/Scripts/AdsManager.h"
#define HOLVANE_HAS_ADS 1
#endif

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<InterAfterPause>("InterAfterPause")
                     .Base<HVBehaviour>()
                     .Field("delayOpenAd", &InterAfterPause::delayOpenAd)
                     .Method("ResetDelay", &InterAfterPause::ResetDelay);

constexpr float DEFAULT_INTERVAL = 20.0f;

} // namespace

void InterAfterPause::ResetDelay() {
    Zelmark::HVManager* kit = hvManager();
    delayOpenAd = kit && kit->hvConfig ? kit->hvConfig->InterstitialInterval : DEFAULT_INTERVAL;
}

void InterAfterPause::Update() {
    if (delayOpenAd > 0.0f) delayOpenAd -= engine::Time::UnscaledDeltaTime();
}

void InterAfterPause::OnApplicationPause(bool paused) {
    if (paused || delayOpenAd > 0.0f) return;
    ResetDelay();
    OnForcedInterstitial.Raise();
#ifdef HOLVANE_HAS_ADS
    if (hvManager() && hvManager()->adsManager())
        hvManager()->adsManager()->ShowInterstitial({}, -1.0f, true);
#endif
}

} // namespace Holvane
