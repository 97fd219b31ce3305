#pragma once
// The level captions the screens write when they show.
namespace engine {
class Text;
}

namespace Holvane {

class DataManager;

class ScreenTexts {
public:
    // "LEVEL n" for the saved level plus `offset`; nothing without a text or saved values.
    static void SetLevel(engine::Text* text, const DataManager* data, int offset);
};

} // namespace Holvane
