/*
 * Composes captions from a translated word and a plain number, so only the word changes with the
 * language; the translations are looked up anew at each call, and a missing kit leaves the key
 * itself as the word.
 */
#include "Src/Scripts/Menus/ScreenTexts.h"

#include "Src/Scripts/Utils/DataManager.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"

#include "engine/ui/Text.h"

#include <string>

namespace Holvane {

void ScreenTexts::SetLevel(engine::Text* text, const DataManager* data, int offset) {
    if (!text || !data) return;
    text->SetText(Translate("LEVEL") + " " + std::to_string(data->GetLevel() + offset));
}

std::string ScreenTexts::Translate(const std::string& key) {
    Zelmark::HVManager* kit = Zelmark::HVManager::instance();
    Zelmark::I18nManager* i18n = kit ? kit->i18nManager() : nullptr;
    return i18n ? i18n->GetString(key) : key;
}

} // namespace Holvane
