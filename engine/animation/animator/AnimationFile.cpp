/*
 * Reads a resource file, parses its JSON and hands it to the type's own parser, logging either
 * parse failure with the file's label.
 */
#include "engine/animation/animator/AnimationFile.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Resource> AnimationFile::Load(const Resources::File& file, const Parse& parse) {
    std::shared_ptr<Resource> made;
    std::string text;
    if (file.ReadText(text)) {
        std::string why;
        if (auto json = engine::Parse(text, &why)) made = parse(*json, why);
        if (!made) Log::Error("[Animation] " + file.Label() + ": " + why);
    }
    return made;
}

} // namespace engine
