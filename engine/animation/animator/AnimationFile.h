#pragma once
// The resource store's loaders for clips, controllers and rigs: each file is JSON, and a
// malformed one logs "[Animation] <file>: why" once, not for every object that asks.
#include "engine/core/Json.h"
#include "engine/core/Resources.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AnimationFile {
public:
    using Parse = std::function<std::shared_ptr<Resource>(const Json& json, std::string& error)>;

    // Null when the file does not read or parse; the store does not ask again for the same file
    // unedited, so it is reported once.
    static std::shared_ptr<Resource> Load(const Resources::File& file, const Parse& parse);

    template <class T> static bool Register(Parse parse) {
        Resources::AddLoader<T>(
            {".json"}, [parse = std::move(parse)](const Resources::File& file) { return Load(file, parse); });
        return true;
    }
};

} // namespace engine
