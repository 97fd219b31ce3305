#pragma once
// Base of the game's screens and of the bonus offer: a screen is shown and hidden by
// activating its scene object. Its buttons lead on through the kit's advertisements.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Button;
}

namespace Holvane {

class AMenu : public HVBehaviour {
public:
    // Only screens derived from it are made.
    ~AMenu() override = 0;

    virtual void Display();
    virtual void Hide();

protected:
    // Asks for an interstitial (no delay, not forced); `then` runs when it closes, or at
    // once when none is shown, after the resume timer restarts.
    void AfterInterstitial(std::function<void()> then);
    // Asks for a rewarded video; `watched` runs only when it was watched to the end, after
    // the resume timer restarts (which happens either way).
    void AfterRewarded(std::function<void()> watched);
    // Restarts the resume-interstitial timer of the game.
    void ResetResumeDelay();
    // Runs `action` on each click of `button`, for as long as this screen lives.
    void Bind(const engine::Ref<engine::Button>& button, std::function<void()> action);
};

} // namespace Holvane
