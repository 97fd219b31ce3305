#pragma once
// Reads template and scene files into Template prototypes. Every error is logged with
// the file and the JSON path ("[Template] Maps/Map0.json: /children/2/components/0/fields/
// speed: expected a number"). A damaged part fails alone, so one bad sprite or reference
// does not cost the whole scene: a field that does not read keeps its default, and a
// component or object that cannot be made is left out. The result is null only for a file
// that is not JSON, not an object, nested too deep, or a template whose root failed.
// Registers the store's loader for templates (.json).
#include "engine/core/ReadContext.h"
#include "engine/core/Template.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TemplateParser {
public:
    // Objects nested deeper than this refuse the whole file.
    static constexpr size_t MAX_DEPTH = 2000;

    // path: the store path ("Maps/Map0"), used for nested-template cycles and the default
    // root name; file: the name errors give ("Maps/Map0.json").
    static std::shared_ptr<Template> ParseText(std::string_view text, const std::string& path,
                                               const std::string& file);
    static std::shared_ptr<Template> ParseJson(const Json& json, const std::string& path,
                                               const std::string& file);
};

} // namespace engine
