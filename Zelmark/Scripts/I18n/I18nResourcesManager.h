#pragma once
// The translation tables, one per language code, loaded once from the "I18n" resources
// (each filled out by its optional "I18nBase/" table), and the languages' flags.
#include "Zelmark/Scripts/BaseManager.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Object;
class UiSprite;
} // namespace engine

namespace Holvane::Zelmark {

class I18nResourcesManager : public BaseManager {
public:
    using Table = std::map<std::string, std::string>;

    // Language code to that language's table, in code order.
    std::map<std::string, Table> i18ns;

    // The key's text in `lang`, or the key itself; a non-empty table lacking the key logs it.
    std::string GetString(const std::string& key, const std::string& lang,
                          const engine::Object* debugObject = nullptr) const;
    // The flag "Sprites/I18n/" + lang; null when there is none.
    std::shared_ptr<const engine::UiSprite> GetSprite(const std::string& lang) const;

protected:
    void Awake() override;

private:
    friend class I18nManager;
    // Null when no table is loaded for `lang`.
    const Table* GetStrings(const std::string& lang) const;
    // Null, with a log line, when the text is not a JSON object; members that are not
    // text are logged and left out.
    static std::optional<Table> ParseTable(std::string_view file, const std::string& text);
};

} // namespace Holvane::Zelmark
