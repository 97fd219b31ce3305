#include "Src/Scripts/Menus/MenuUnlock.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/InterAfterPause.h"
#include "Src/Scripts/Menus/UnlockManager.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVManager.h"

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
                     .Method("UpdateUnlock", &MenuUnlock::UpdateUnlock)
                     .Method("OnUpdate", &MenuUnlock::OnUpdate)
                     .Method("OnComplete", &MenuUnlock::OnComplete);

} // namespace

void MenuUnlock::Start() {
    if (bNext) bNext->OnClick().AddListener(this, [this] { OnNext(); });
}

void MenuUnlock::OnNext() {
    // The advertisement may outlive the screen (a scene change while it is up).
    auto then = [self = engine::Ref<MenuUnlock>(this)] {
        if (!self) return;
        if (Game* g = self->game(); g && g->interAfterPause) g->interAfterPause->ResetDelay();
        if (self->unlockManager) self->unlockManager->UnlockGamepadLevel();
        if (Game* g = self->game()) g->SetState(Game::States::Home);
    };
    Zelmark::AdsManager* ads = hvManager() ? hvManager()->adsManager() : nullptr;
    // Without the kit's advertising the screen still leads on, as with no advertisement ready.
    if (!ads) {
        then();
        return;
    }
    ads->ShowInterstitial(std::move(then), -1.0f, false);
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
    if (iUnlockShadow) iUnlockShadow->SetSprite(entry.sButton);
    // A showing again before the last bar ended starts over from this win's start.
    engine::Tweens::Kill(iUnlock.Get());
    iUnlock->SetFillAmount(bar.start);
    OnUpdate();
    engine::UiImage* image = iUnlock.Get();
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
    tPercent->SetText(std::to_string(static_cast<int>(iUnlock->FillAmount() * 100.0f)) + "%");
}

void MenuUnlock::OnComplete() {
    if (bNext) bNext->GetGameObject()->SetActive(true);
}

} // namespace Holvane
