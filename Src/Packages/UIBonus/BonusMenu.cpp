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
    for (BonusButton* button : _content->GetGameObject()->GetComponentsInChildren<BonusButton>(true))
        _bonusBtn.emplace_back(button);
}

void BonusMenu::Hide() {
    AMenu::Hide();
    CleanOldBonuses();
}

void BonusMenu::Start() {
    if (bNoThanks) bNoThanks->OnClick().AddListener(this, [this] { OnClickNoThanks(); });
}

void BonusMenu::SetupUI() { BonusModule::Reset(); }

BonusButton* BonusMenu::AddBonusBtn(Bonus* bonus) {
    if (!_pfBonusButton || !_content) {
        engine::Log::Error("[BonusMenu] no button template or content to offer a bonus in");
        return nullptr;
    }
    engine::GameObject* instance = engine::Object::Instantiate(_pfBonusButton, _content->GetGameObject());
    BonusButton* button = instance ? instance->GetComponent<BonusButton>() : nullptr;
    if (!button) {
        engine::Log::Error("[BonusMenu] the button template has no BonusButton on its root");
        if (instance) engine::Object::Destroy(instance);
        return nullptr;
    }
    instance->SetActive(true);
    button->SetData(bonus);
    button->SetupUI();
    return button;
}

void BonusMenu::CleanOldBonuses() {
    if (!_content) return;
    engine::GameObject* content = _content->GetGameObject();
    for (size_t i = 0; i < content->ChildCount(); ++i)
        engine::Object::Destroy(content->Child(i));
}

void BonusMenu::OnClickNoThanks() {
    auto go = [menu = engine::Ref<BonusMenu>(this)] {
        if (!menu) return;
        if (Game* game = menu->game()) {
            if (game->interAfterPause) game->interAfterPause->ResetDelay();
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
