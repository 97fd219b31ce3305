/*
 * At static initialisation, registers a loader that reads .txt and .json files as text and wraps
 * it, unparsed, in a TextAsset; a failed read gives a null resource.
 */
#include "engine/core/TextAsset.h"

#include "engine/core/Resources.h"

namespace engine {

namespace {

const bool registered = [] {
    Resources::AddLoader<TextAsset>({".txt", ".json"},
                                    [](const Resources::File& file) -> std::shared_ptr<Resource> {
                                        std::string text;
                                        if (!file.ReadText(text)) return nullptr;
                                        return std::make_shared<TextAsset>(std::move(text));
                                    });
    return true;
}();

} // namespace

} // namespace engine
