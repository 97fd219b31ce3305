/*
 * Fills i18ns in Awake from the "I18n" resources and afterwards only looks things up in it. Each
 * resource goes through ParseTable, which yields a table or nothing, and an accepted table is
 * completed from its base before it is stored under its language code. Lookups that fail give back
 * the key, so I18nManager still has something to show.
 */
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"

#include "Zelmark/Scripts/Abstracts/AResourcesManager.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/TextAsset.h"
#include "engine/ui/UiSprite.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<I18nResourcesManager>("I18nResourcesManager").Base<BaseManager>().Order(-15);

} // namespace

void I18nResourcesManager::Awake() {
    for (const auto& [code, resource] : AResourcesManager::LoadDictionary<engine::TextAsset>("I18n")) {
        auto table = ParseTable(resource->Path(), resource->Text());
        // A rejected resource leaves its language without a table even when a base exists, because
        // the base only completes an accepted one.
        if (!table) continue;
        // For the code "FR", a table {a: "x"} and a base {a: "y", b: "z"} end up as {a: "x", b:
        // "z"}.
        std::string basePath = "I18nBase/" + code;
        if (auto base = AResourcesManager::Load<engine::TextAsset>(basePath))
            if (auto baseTable = ParseTable(basePath, base->Text()))
                table->insert(baseTable->begin(), baseTable->end()); // keys already there keep their text
        i18ns[code] = std::move(*table);
    }
}

std::optional<I18nResourcesManager::Table> I18nResourcesManager::ParseTable(std::string_view file,
                                                                            const std::string& text) {
    std::string error;
    auto json = engine::Parse(text, &error);
    // Two failures end here: text that does not parse, whose reason is added to the log line, and
    // valid JSON of another kind, such as an array, which has no parse error to add.
    if (!json || !json->is_object()) {
        engine::Log::Error("[I18n] " + std::string(file) + " is not a JSON object of texts" +
                           (json ? std::string() : ": " + error) + "; the table is not used");
        return std::nullopt;
    }
    Table table;
    for (const auto& [key, value] : json->items()) {
        if (value.is_string())
            table[key] = value.get<std::string>();
        else
            engine::Log::Error("[I18n] " + std::string(file) + ": the translation of \"" + key +
                               "\" is not a text; it is left out");
    }
    return table;
}

const I18nResourcesManager::Table* I18nResourcesManager::GetStrings(const std::string& lang) const {
    auto it = i18ns.find(lang);
    // The pointer leads into i18ns and holds as long as that entry stays, since std::map does not
    // move its nodes.
    return it == i18ns.end() ? nullptr : &it->second;
}

std::string I18nResourcesManager::GetString(const std::string& key, const std::string& lang,
                                            const engine::Object* /*debugObject*/) const {
    const Table* table = GetStrings(lang);
    if (!table) return key;
    if (auto it = table->find(key); it != table->end()) return it->second;
    if (!table->empty())
        engine::Log::Error("[HVManager.i18nManager] Couldn't find the " + lang + " translation for \"" + key +
                           "\"");
    return key;
}

std::shared_ptr<const engine::UiSprite> I18nResourcesManager::GetSprite(const std::string& lang) const {
    return AResourcesManager::Load<engine::UiSprite>("Sprites/I18n/" + lang);
}

} // namespace Holvane::Zelmark
