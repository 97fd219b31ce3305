/*
 * Common ground for menus that offer bonuses: it clears old buttons, takes the map's exclusions,
 * adds buttons from a template and leaves through No thanks. Display calls the virtual SetupUI,
 * where a subclass adds its offers, and then collects the buttons that resulted. Leaving goes
 * through an interstitial when there is an ads manager, then hides the menu and sets the game to
 * Playing.
 */
#include "Src/Packages/UIBonus/BonusMenu.h"

#include "Src/Packages/Scripts/BonusModule.h"
#include "Src/Packages/UIBonus/BonusButton.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/InterAfterPause.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

namespace Holvane {

// A friend of BonusMenu, so the registration can name the protected _content and _pfBonusButton,
// which a constant in an anonymous namespace could not reach.
struct BonusMenuReflection {
    static inline const auto reg = engine::Reflect<BonusMenu>("BonusMenu")
                                       .Base<AMenu>()
                                       .Field("bNoThanks", &BonusMenu::bNoThanks)
                                       .Field("_content", &BonusMenu::_content)
                                       .Field("_pfBonusButton", &BonusMenu::_pfBonusButton);
};

void BonusMenu::Display() {
    AMenu::Display();
    SetupUI();
    _bonusBtn.clear();
    if (!_content) return;
    // Buttons of the previous offer are still children until the frame ends, so those waiting for
    // destruction are left out.
    for (BonusButton* button : _content->GetGameObject()->GetComponentsInChildren<BonusButton>(true))
        if (!button->GetGameObject()->IsDestroyPending()) _bonusBtn.emplace_back(button);
}

void BonusMenu::Hide() {
    AMenu::Hide();
    CleanOldBonuses();
}

void BonusMenu::Start() {
    if (bNoThanks) bNoThanks->OnClick().AddListener(this, [this] { OnClickNoThanks(); });
}

void BonusMenu::SetupUI() {
    // The screen may be shown again without having been hidden (play started while it was up, and
    // the home screen hid it along with itself): the buttons of the last offer go first.
    CleanOldBonuses();
    // Refreshed before a subclass queries the module, so overrides should call this version first.
    BonusModule::Reset();
}

BonusButton* BonusMenu::AddBonusBtn(Bonus* bonus) {
    if (!_pfBonusButton || !_content) {
        engine::Log::Error("[BonusMenu] no button template or content to offer a bonus in");
        return nullptr;
    }
    engine::GameObject* instance = engine::Object::Instantiate(_pfBonusButton, _content->GetGameObject());
    BonusButton* button = instance ? instance->GetComponent<BonusButton>() : nullptr;
    if (!button) {
        engine::Log::Error("[BonusMenu] the button template has no BonusButton on its root");
        // Removes the useless instance, which would otherwise stay under the content.
        if (instance) engine::Object::Destroy(instance);
        return nullptr;
    }
    instance->SetActive(true);
    // The data must be set first, since the button's SetupUI returns early without a bonus.
    button->SetData(bonus);
    button->SetupUI();
    return button;
}

void BonusMenu::CleanOldBonuses() {
    if (!_content) return;
    engine::GameObject* content = _content->GetGameObject();
    // Destruction is deferred, so the child count holds still and the rising index skips no one.
    for (size_t i = 0; i < content->ChildCount(); ++i) {
        // Gone from sight and touch now; destroyed at the end of the frame.
        content->Child(i)->SetActive(false);
        engine::Object::Destroy(content->Child(i));
    }
}

void BonusMenu::OnClickNoThanks() {
    // Holds the menu by Ref, because the ad may call back after the menu is gone.
    auto go = [menu = engine::Ref<BonusMenu>(this)] {
        if (!menu) return;
        if (Game* game = menu->game()) {
            if (game->interAfterPause) game->interAfterPause->ResetDelay();
            // The virtual Hide runs before the state changes, so a subclass has finished its own
            // clean-up when play starts.
            menu->Hide();
            game->SetState(Game::States::Playing);
        } else {
            menu->Hide();
        }
    };
    Zelmark::AdsManager* ads = hvManager() ? hvManager()->adsManager() : nullptr;
    if (ads)
        ads->ShowInterstitial(go, -1.0f, false);
    else
        go();
}

} // namespace Holvane
