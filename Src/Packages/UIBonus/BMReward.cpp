/*
 * Draws random offers from the inactive bonuses and gives one out once its rewarded video has been
 * watched. The base Display calls SetupUI here, which draws the offers and wires each button to
 * OnClickOffer; the ad's callback then unlocks the bonus and fades No thanks out in favour of
 * Play. The menu can close itself while it is still being displayed, so the order of steps in
 * Display matters.
 */
#include "Src/Packages/UIBonus/BMReward.h"

#include "Src/Packages/Scripts/BonusModule.h"
#include "Src/Packages/UIBonus/BonusButton.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/InterAfterPause.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

#include <vector>

namespace Holvane {

namespace {

const auto reg =
    engine::Reflect<BMReward>("BMReward").Base<BonusMenu>().Field("persistence", &BMReward::persistence);

constexpr int OFFERS = 2;
constexpr float NO_THANKS_FADE = 0.5f;
const engine::Color WON{0.0f, 1.0f, 0.0f, 1.0f};

} // namespace

void BMReward::Display() {
    // Must come before the base display: SetupUI may call Hide, which shows Play again, and hiding
    // Play afterwards would leave the closed menu without it.
    ShowPlay(false);
    if (bNoThanks) bNoThanks->GetGameObject()->SetActive(true);
    BonusMenu::Display();
    const bool firstLevel = dataManager() && dataManager()->GetLevel() == 1;
    // Asked only after the base display, whose SetupUI has taken the map's exclusions; a running
    // bonus that this map excludes therefore does not close the menu.
    if (firstLevel || !BonusModule::GetActiveBonuses().empty()) Hide();
}

void BMReward::Hide() {
    AMenu::Hide();
    CleanOldBonuses();
    ShowPlay(true);
}

void BMReward::SetupUI() {
    // The base call clears the old buttons and refreshes the exclusions, so it has to precede the
    // query for candidates.
    BonusMenu::SetupUI();
    std::vector<Bonus*> candidates = BonusModule::GetInactiveBonuses();
    if (candidates.empty()) {
        Hide();
        return;
    }
    for (int pass = 0; pass < OFFERS && !candidates.empty(); ++pass) {
        const int i = engine::Random::Range(0, static_cast<int>(candidates.size()));
        if (BonusButton* button = AddBonusBtn(candidates[i]); button && button->bActivate)
            button->bActivate->OnClick().AddListener(
                button, [this, offered = engine::Ref<BonusButton>(button)] { OnClickOffer(offered.Get()); });
        // Taken out of the draw so the next pass cannot offer it again: 3 candidates leave 2 for
        // the second pass, and a single one ends the loop after one offer. It goes even if its
        // button could not be made.
        candidates.erase(candidates.begin() + i);
    }
}

void BMReward::OnClickOffer(BonusButton* button) {
    // The menu or the button may be gone by the time the ad reports back, so both are held as Refs
    // and checked.
    auto done = [menu = engine::Ref<BMReward>(this),
                 offered = engine::Ref<BonusButton>(button)](bool watched) {
        if (!menu) return;
        // Done whether or not the video was watched, as an ad may have been on screen either way.
        if (Game* game = menu->game(); game && game->interAfterPause) game->interAfterPause->ResetDelay();
        if (!watched || !offered) return;
        offered->UnlockBonus(menu->persistence);
        if (offered->bActivate)
            if (auto* image = offered->bActivate->GetGameObject()->GetComponent<engine::UiImage>())
                image->SetColor(WON);
        menu->OnClickBonus();
    };
    // Without an ads manager the offer counts as not watched and nothing is won.
    Zelmark::AdsManager* ads = hvManager() ? hvManager()->adsManager() : nullptr;
    if (ads)
        ads->ShowRewarded(done);
    else
        done(false);
}

void BMReward::OnClickBonus() {
    // After an earlier win has hidden No thanks, there is nothing left to swap.
    if (!bNoThanks || !bNoThanks->GetGameObject()->ActiveInHierarchy()) return;
    engine::GameObject* noThanks = bNoThanks->GetGameObject();
    auto* image = noThanks->GetComponent<engine::UiImage>();
    // Play appears only once No thanks is gone, either at the end of the fade or at once when
    // there is no image to fade.
    auto gone = [menu = engine::Ref<BMReward>(this), button = engine::Ref<engine::Button>(bNoThanks.Get())] {
        if (button) button->GetGameObject()->SetActive(false);
        if (menu) menu->ShowPlay(true);
    };
    if (!image) {
        gone();
        return;
    }
    engine::Tweens::Fade(
        image,
        [image = engine::Ref<engine::UiImage>(image)] { return image ? image->GetColor() : engine::Color{}; },
        [image = engine::Ref<engine::UiImage>(image)](engine::Color c) {
            if (image) image->SetColor(c);
        },
        0.0f, NO_THANKS_FADE)
        .SetEase(engine::Ease::Linear)
        .OnComplete(gone);
}

void BMReward::ShowPlay(bool shown) const {
    MenuHome* home = game() ? game()->menuHome.Get() : nullptr;
    if (home && home->bPlay) home->bPlay->GetGameObject()->SetActive(shown);
}

} // namespace Holvane
