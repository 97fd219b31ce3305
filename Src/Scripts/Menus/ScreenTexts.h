#pragma once
// The captions the screens write themselves, in the player's language.
#include <string>

namespace engine {
class Text;
}

namespace Holvane {

class DataManager;

class ScreenTexts {
public:
    // "LEVEL n" for the saved level plus `offset`; nothing without a text or saved values.
    static void SetLevel(engine::Text* text, const DataManager* data, int offset);
    // The kit's translation of `key`, or the key when the kit has no translations.
    static std::string Translate(const std::string& key);
};

} // namespace Holvane
