#pragma once
// The raw text of a .txt or .json file in the store.
#include "engine/core/Resource.h"

#include <string>

namespace engine {

class TextAsset final : public Resource {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

} // namespace engine
