/*
 * Binds one bonus to an offer button. Setup, or SetData followed by SetupUI, fills in the label
 * and icon; UnlockBonus passes the rounds to BonusModule and then refreshes the button. The bonus
 * is held by Ref, and each step does nothing to the view or the module when it is empty.
 */
#include "Src/Packages/UIBonus/BonusButton.h"

#include "Src/Packages/Scripts/BonusModule.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BonusButton>("BonusButton")
                     .Base<HVBehaviour>()
                     .Field("bActivate", &BonusButton::bActivate)
                     .Field("tName", &BonusButton::tName)
                     .Field("iIcon", &BonusButton::iIcon)
                     .Method("SetupUI", &BonusButton::SetupUI)
                     .Method("UpdateUI", &BonusButton::UpdateUI)
                     .Method("UnlockBonus", &BonusButton::UnlockBonus);

} // namespace

void BonusButton::SetupUI() {
    Bonus* bonus = data();
    if (!bonus) return;
    if (tName) {
        Zelmark::I18nManager* i18n = hvManager() ? hvManager()->i18nManager() : nullptr;
        // With no translator at hand, the raw key serves as the label.
        tName->SetText(i18n ? i18n->GetString(bonus->key, GetGameObject()) : bonus->key);
    }
    if (iIcon) iIcon->SetSprite(bonus->sprite);
}

void BonusButton::UpdateUI() {
    // SetupUI does not call this, so the button keeps its template's state until the first unlock
    // or an outside call.
    if (bActivate && data()) bActivate->SetInteractable(!BonusModule::IsBonusActive(data()->key));
}

void BonusButton::UnlockBonus(int32_t persistence) {
    if (data()) BonusModule::UnlockBonus(data()->key, persistence);
    // Has to follow the unlock, because it reads the rounds just given: 2 makes the bonus active
    // and the button unusable.
    UpdateUI();
}

void BonusButton::Setup(Bonus* bonus) {
    SetData(bonus);
    SetupUI();
}

} // namespace Holvane
