/*
 * Runs the unlock bar after a win. Display hides Next and calls UpdateUnlock, which sets the
 * picture and title from the UnlockManager and starts a fill tween. Each tween step refreshes the
 * percentage through OnUpdate, and its end brings Next back through OnComplete. Only Next's
 * callback changes the saved controller level.
 */
#include "Src/Scripts/Menus/MenuUnlock.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Menus/UnlockManager.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <string>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<MenuUnlock>("MenuUnlock")
                     .Base<AMenu>()
                     .Field("unlockManager", &MenuUnlock::unlockManager)
                     .Field("bNext", &MenuUnlock::bNext)
                     .Field("iUnlockShadow", &MenuUnlock::iUnlockShadow)
                     .Field("iUnlock", &MenuUnlock::iUnlock)
                     .Field("tPercent", &MenuUnlock::tPercent)
                     .Field("gNextTitle", &MenuUnlock::gNextTitle)
                     .Field("gNewTitle", &MenuUnlock::gNewTitle)
                     .Method("UpdateUnlock", &MenuUnlock::UpdateUnlock)
                     .Method("OnUpdate", &MenuUnlock::OnUpdate)
                     .Method("OnComplete", &MenuUnlock::OnComplete);

} // namespace

void MenuUnlock::Start() {
    Bind(bNext, [this] {
        AfterInterstitial([this] {
            // The grant comes before the change to Home, so that a controller screen drawn there
            // reads the new level.
            if (unlockManager) unlockManager->UnlockGamepadLevel();
            if (Game* g = game()) g->SetState(Game::States::Home);
        });
    });
}

void MenuUnlock::Display() {
    AMenu::Display();
    if (bNext) bNext->GetGameObject()->SetActive(false);
    UpdateUnlock();
}

void MenuUnlock::UpdateUnlock() {
    if (!unlockManager || !iUnlock) return;
    const UnlockManager::Data entry = unlockManager->GetUnlockDataById(unlockManager->current());
    const UnlockManager::Progress bar = unlockManager->GetProgress();
    iUnlock->SetSprite(entry.sButton);
    // Asked while the grant is still pending; after UnlockGamepadLevel the same question would
    // answer no.
    const bool granting = unlockManager->UnlocksOnNext();
    if (gNextTitle) gNextTitle->SetActive(!granting);
    if (gNewTitle) gNewTitle->SetActive(granting);
    if (iUnlockShadow) iUnlockShadow->SetSprite(entry.sButton);
    // A showing again before the last bar ended starts over from this win's start.
    engine::Tweens::Kill(iUnlock.Get());
    iUnlock->SetFillAmount(bar.start);
    // Writes the starting percentage at once instead of waiting for the tween's first step.
    OnUpdate();
    engine::UiImage* image = iUnlock.Get();
    // The fill runs on after this method returns, so the callbacks hold the menu through a Ref and
    // test it before use.
    engine::Tweens::Fill(
        image, [image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); },
        bar.end, FILL_SECONDS)
        .SetEase(engine::Ease::Linear)
        .OnUpdate([self = engine::Ref<MenuUnlock>(this)] {
            if (self) self->OnUpdate();
        })
        .OnComplete([self = engine::Ref<MenuUnlock>(this)] {
            if (self) self->OnComplete();
        });
}

void MenuUnlock::OnUpdate() {
    if (!tPercent || !iUnlock) return;
    // The cast drops the fraction, so a fill of one third reads 33% and 100% appears only when the
    // bar is full.
    tPercent->SetText(std::to_string(static_cast<int>(iUnlock->FillAmount() * 100.0f)) + "%");
}

void MenuUnlock::OnComplete() {
    if (bNext) bNext->GetGameObject()->SetActive(true);
}

} // namespace Holvane
