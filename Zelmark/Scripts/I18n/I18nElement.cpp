/*
 * Turns the text a component starts with into a translation key and shows that key's translation
 * in its place. Awake takes the key, shows the first translation, then joins I18nManager's list;
 * from then on SetLanguage there calls UpdateText. The key is read once, because UpdateText
 * overwrites the text it came from.
 */
#include "Zelmark/Scripts/I18n/I18nElement.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<I18nElement>("I18nElement").Base<BaseManager>();

I18nManager* Localisation() {
    HVManager* kit = HVManager::instance();
    return kit ? kit->i18nManager() : nullptr;
}

} // namespace

void I18nElement::Awake() {
    engine::Text* rich = nullptr;
    for (engine::Text* text : GetComponents<engine::Text>()) {
        // The first plain component wins and ends the search, even when a rich one came before it;
        // rich remembers only the first of its kind.
        if (!text->SupportRichText()) {
            _text = engine::Ref<engine::Text>(text);
            break;
        }
        if (!rich) rich = text;
    }
    if (engine::Text* text = _text.Get()) {
        _key = text->GetText();
    } else if (rich) {
        _richText = engine::Ref<engine::Text>(rich);
        _key = rich->GetText();
        usingRichText = true;
    } else {
        engine::Log::Error("Text component not found for translation");
        return;
    }
    UpdateText();
    if (I18nManager* i18n = Localisation())
        i18n->AddElement(this);
    else
        engine::Log::Warning("[I18n] no I18nManager; \"" + _key + "\" stays untranslated");
}

void I18nElement::UpdateText() {
    I18nManager* i18n = Localisation();
    engine::Text* text = usingRichText ? _richText.Get() : _text.Get();
    if (!i18n || !text) return;
    text->SetText(i18n->GetString(_key, GetGameObject()));
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* i18n = Localisation()) i18n->DelElement(this);
}

} // namespace Holvane::Zelmark
