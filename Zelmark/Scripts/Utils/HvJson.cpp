/*
 * Handles the record case of the Write and Read templates, using the field registry in place of
 * compile-time type knowledge. A type that is not registered gives no value on writing and false
 * on reading.
 */
#include "Zelmark/Scripts/Utils/HvJson.h"

#include "engine/core/ReadContext.h"
#include "engine/core/Registry.h"
#include "engine/core/WriteContext.h"

namespace Holvane::Zelmark {

std::optional<engine::Json> HvJson::WriteRecord(std::type_index type, const void* record) {
    const engine::ClassInfo* info = engine::Registry::Find(type);
    if (!info) return std::nullopt;
    engine::WriteContext context;
    return context.WriteFields(*info, record);
}

bool HvJson::ReadRecord(std::type_index type, void* record, const engine::Json& json) {
    const engine::ClassInfo* info = engine::Registry::Find(type);
    if (!info || !json.is_object()) return false;
    engine::ReadContext context("Json", "");
    for (const auto& [key, value] : json.items()) {
        // Reset for each key, since the lookup and the field's read both work with this pointer.
        void* owner = record;
        const engine::FieldInfo* field = info->FindField(key, owner);
        if (field && !field->read(owner, value, context)) return false;
    }
    return true;
}

} // namespace Holvane::Zelmark
