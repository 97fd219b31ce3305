#pragma once
// The player's language: chosen from the device on the first run and stored, changed from
// the settings window; translations of keys in that language; and the text elements,
// refreshed on every change.
#include "Zelmark/Scripts/BaseManager.h"

#include "engine/core/CallList.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Object;
class UiSprite;
} // namespace engine

namespace Holvane::Zelmark {

class I18nElement;
class I18nResourcesManager;

class I18nManager : public BaseManager {
public:
    // The table holder; set in the kit template.
    engine::Ref<I18nResourcesManager> i18NResourcesManager;
    // Raised after every language change; listeners may come from template data.
    engine::CallList onChange;

    // The key's text in the stored language; the key itself when there is none or it is empty.
    std::string GetString(const std::string& key, const engine::Object* debugObject = nullptr) const;
    // The stored language when a table is loaded for it, otherwise "EN".
    std::string GetLanguage() const;
    // Stored even when no table exists for `lang`; refreshes every element, then raises onChange.
    void SetLanguage(const std::string& lang);
    std::shared_ptr<const engine::UiSprite> GetLangSprite(const std::string& lang) const;
    std::shared_ptr<const engine::UiSprite> GetCurrentSprite() const;

    // The code for a device language; "EN" for any language without one.
    static std::string LanguageCode(engine::SystemLanguage language);

protected:
    void Awake() override;

private:
    friend class I18nElement;
    void AddElement(I18nElement* element);
    void DelElement(I18nElement* element);
    void InitLanguage();
    std::string StoredLanguage() const;

    std::vector<engine::Ref<I18nElement>> _elements;
};

} // namespace Holvane::Zelmark
