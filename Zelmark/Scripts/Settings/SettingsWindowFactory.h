#pragma once
// Builds the kit's default settings window, with its debug window, from code: what the
// settings manager creates when its template data names no window template.
namespace engine {
class GameObject;
}

namespace Holvane::Zelmark {

class SettingsWindow;

class SettingsWindowFactory {
public:
    // Under `parent`, on its own canvas; hidden, not yet set up.
    static SettingsWindow* Create(engine::GameObject* parent);
};

} // namespace Holvane::Zelmark
