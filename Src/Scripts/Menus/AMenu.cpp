/*
 * Shows and hides a screen through its scene object and wraps the kit's two kinds of advertisement
 * for derived screens. Both wrappers build a callback that holds the screen by handle, restarts
 * the resume timer and then runs the caller's action; without an ads manager they call it
 * themselves.
 */
#include "Src/Scripts/Menus/AMenu.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/InterAfterPause.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<AMenu>("AMenu")
                     .Base<HVBehaviour>()
                     .Method("Display", &AMenu::Display)
                     .Method("Hide", &AMenu::Hide);

} // namespace

// A pure virtual destructor still needs a body, because the destructor of each derived screen
// calls it.
AMenu::~AMenu() = default;

void AMenu::Display() { GetGameObject()->SetActive(true); }

void AMenu::Hide() { GetGameObject()->SetActive(false); }

void AMenu::ResetResumeDelay() {
    if (Game* g = game(); g && g->interAfterPause) g->interAfterPause->ResetDelay();
}

void AMenu::AfterInterstitial(std::function<void()> then) {
    // The advertisement may outlive the screen (a scene change while it is up).
    auto callback = [self = engine::Ref<AMenu>(this), then = std::move(then)] {
        if (!self) return;
        self->ResetResumeDelay();
        if (then) then();
    };
    Zelmark::AdsManager* ads = hvManager() ? hvManager()->adsManager() : nullptr;
    // Without the kit's advertising the screen still leads on, as with no advertisement ready.
    if (!ads) {
        // Runs `then` before AfterInterstitial returns, so a caller must be ready for its action
        // to happen inside the call.
        callback();
        return;
    }
    ads->ShowInterstitial(std::move(callback), -1.0f, false);
}

void AMenu::AfterRewarded(std::function<void()> watched) {
    auto callback = [self = engine::Ref<AMenu>(this), watched = std::move(watched)](bool finished) {
        if (!self) return;
        self->ResetResumeDelay();
        if (finished && watched) watched();
    };
    Zelmark::AdsManager* ads = hvManager() ? hvManager()->adsManager() : nullptr;
    if (!ads) {
        // No video means no reward: false skips `watched` but still restarts the timer.
        callback(false);
        return;
    }
    ads->ShowRewarded(std::move(callback));
}

void AMenu::Bind(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    // The screen is passed as the listener's owner, which ties the action to its lifetime. An
    // unset button is skipped.
    if (button) button->OnClick().AddListener(this, std::move(action));
}

} // namespace Holvane
