/*
 * Binds one button to one language code. Init stores the code, sets the icon when the tables can
 * be reached, and gives the button its listener. A press goes through HVManager to
 * I18nManager::SetLanguage, which stores the code and refreshes the texts, and then calls
 * onChoose.
 */
#include "Zelmark/Scripts/I18n/LangSelector.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"

namespace Holvane::Zelmark {

// A static member and not a file-level constant, because its initialiser has to name the private
// _lang; the comma yields true once the registration has run.
const bool LangSelector::_reflected = (engine::Reflect<LangSelector>("LangSelector")
                                           .Base<engine::Behaviour>()
                                           .Field("bLang", &LangSelector::bLang)
                                           .Field("icon", &LangSelector::icon)
                                           .Field("_lang", &LangSelector::_lang),
                                       true);

void LangSelector::Init(const std::string& lang, std::function<void()> onChoose) {
    _lang = lang;
    HVManager* kit = HVManager::instance();
    I18nManager* i18n = kit ? kit->i18nManager() : nullptr;
    I18nResourcesManager* tables = i18n ? i18n->i18NResourcesManager.Get() : nullptr;
    if (engine::UiImage* image = icon.Get(); image && tables) image->SetSprite(tables->GetSprite(lang));
    engine::Button* button = bLang.Get();
    if (!button) {
        engine::Log::Error("[I18n] LangSelector " + Name() + " has no button (bLang)");
        return;
    }
    // Init can be called again on the same button; without this the earlier listener would fire
    // too and run its own onChoose.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener(this, [this, onChoose = std::move(onChoose)] {
        // The manager is looked up at the press and not at Init; onChoose runs even when none is
        // found.
        if (HVManager* instance = HVManager::instance())
            if (I18nManager* manager = instance->i18nManager()) manager->SetLanguage(_lang);
        if (onChoose) onChoose();
    });
}

} // namespace Holvane::Zelmark
