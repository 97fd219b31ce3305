/*
 * Update runs the interval down in unscaled time, and OnApplicationPause checks it on each resume.
 */
#include "Src/Scripts/InterAfterPause.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

#include <utility>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<InterAfterPause>("InterAfterPause")
                     .Base<HVBehaviour>()
                     .Field("delayOpenAd", &InterAfterPause::delayOpenAd)
                     .Method("ResetDelay", &InterAfterPause::ResetDelay);

constexpr float DEFAULT_INTERVAL = 20.0f;

} // namespace

// Falls back to 20 seconds when the kit or its configuration is absent.
void InterAfterPause::ResetDelay() {
    Zelmark::HVManager* kit = hvManager();
    delayOpenAd = kit && kit->hvConfig ? kit->hvConfig->InterstitialInterval : DEFAULT_INTERVAL;
}

void InterAfterPause::Update() {
    // Reads and clears the flag in one step, so exactly one frame is skipped.
    if (std::exchange(_skipResumeFrame, false)) return;
    if (delayOpenAd > 0.0f) delayOpenAd -= engine::Time::UnscaledDeltaTime();
}

void InterAfterPause::OnApplicationPause(bool paused) {
    // Set before the early return, so a resume that shows no advert skips its frame too.
    if (!paused) _skipResumeFrame = true;
    if (paused || delayOpenAd > 0.0f) return;
    // Restarted before the advert is requested, so a pause and resume that follow find a full
    // interval.
    ResetDelay();
    OnForcedInterstitial.Raise();
    if (hvManager() && hvManager()->adsManager())
        hvManager()->adsManager()->ShowInterstitial({}, -1.0f, true);
}

} // namespace Holvane
