/*
 * Makes the settings window while the kit object wakes and keeps a reference to it for later
 * requests. Awake registers the manager, has CreateWindow instantiate a template or fall back to
 * the factory, stores the result and then initialises the window. Show works from that stored
 * reference and logs an error when it is empty.
 */
#include "Zelmark/Scripts/Settings/SettingManager.h"

#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Settings/SettingsWindow.h"
#include "Zelmark/Scripts/Settings/SettingsWindowFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<SettingManager>("SettingManager")
                     .Base<BaseManager>()
                     .Order(-10)
                     .Field("defaultSettingsWindowTemplate", &SettingManager::defaultSettingsWindowTemplate);

} // namespace

void SettingManager::Awake() {
    RegisterSlot(this);
    SettingsWindow* window = CreateWindow();
    settingsWindow = engine::Ref<SettingsWindow>(window);
    if (window) window->Init();
}

SettingsWindow* SettingManager::CreateWindow() {
    HVManager* kit = hvManager();
    const HVConfig* config = kit ? kit->hvConfig.get() : nullptr;
    std::shared_ptr<const engine::Template> chosen = defaultSettingsWindowTemplate;
    // The override needs both the flag and a template: with the flag set but no new template, the
    // default stays chosen.
    if (config && config->overrideSettingsWindow && config->newSettingsWindowTemplate)
        chosen = config->newSettingsWindowTemplate;
    if (!chosen) return SettingsWindowFactory::Create(GetGameObject());
    engine::GameObject* object = engine::Object::Instantiate(chosen, GetGameObject());
    SettingsWindow* window = object ? object->GetComponent<SettingsWindow>() : nullptr;
    // A template without the component yields no window, so its copy is destroyed instead of
    // staying under the kit object.
    if (!window) {
        engine::Log::Error("[Zelmark - Settings] the settings window template has no SettingsWindow");
        if (object) engine::Object::Destroy(object);
    }
    return window;
}

void SettingManager::Show() {
    if (SettingsWindow* window = settingsWindow.Get())
        window->Show();
    else
        engine::Log::Error("[Zelmark - Settings] no settings window to show");
}

} // namespace Holvane::Zelmark
