#pragma once
// Creates the settings window once, when the kit object is created, and shows it on request.
#include "Zelmark/Scripts/BaseManager.h"

#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Template;
}

namespace Holvane::Zelmark {

class SettingsWindow;

class SettingManager : public BaseManager {
public:
    // The window template used unless the configuration overrides it; none builds the kit's own.
    std::shared_ptr<const engine::Template> defaultSettingsWindowTemplate;
    engine::Ref<SettingsWindow> settingsWindow;

    void Show();

protected:
    void Awake() override;

private:
    SettingsWindow* CreateWindow();
};

} // namespace Holvane::Zelmark
