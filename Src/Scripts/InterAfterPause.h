#pragma once
// Forces an interstitial when the app returns to the foreground after a full interval of
// foreground time without one.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Event.h"

namespace Holvane {

class InterAfterPause : public HVBehaviour {
public:
    // Foreground seconds left, counted in real time.
    float delayOpenAd = 0.0f;

    // Restarts the interval (the configuration's interstitial interval).
    void ResetDelay();
    // Raised each time a resume forces an interstitial.
    engine::Event<> OnForcedInterstitial;

    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // The first frame after a resume carries the whole time spent away in its real delta;
    // that frame is not counted, so only foreground time runs the interval down.
    bool _skipResumeFrame = false;
};

} // namespace Holvane
