#pragma once
// Reads template and scene files into Template prototypes. Every error is logged with
// the file and the JSON path ("[Template] Maps/Map0.json: /children/2/components/0/fields/
// speed: expected a number") and the result is null; nothing half-built is kept.
// Registers the store's loader for templates (.json).
#include "engine/core/ReadContext.h"
#include "engine/core/Template.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TemplateParser {
public:
    // path: the store path ("Maps/Map0"), used for nested-template cycles and the default
    // root name; file: the name errors give ("Maps/Map0.json").
    static std::shared_ptr<Template> ParseText(std::string_view text, const std::string& path,
                                               const std::string& file);
    static std::shared_ptr<Template> ParseJson(const Json& json, const std::string& path,
                                               const std::string& file);
};

} // namespace engine
