#include "Zelmark/Scripts/Settings/SettingsWindowFactory.h"

#include "Zelmark/Scripts/I18n/LangSelector.h"
#include "Zelmark/Scripts/Settings/SettingsDebugWindow.h"
#include "Zelmark/Scripts/Settings/SettingsWindow.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Holvane::Zelmark {

namespace {

using engine::Ref;
using engine::UiFactory;

const engine::Color PANEL{0.12f, 0.13f, 0.17f, 0.96f};
const engine::Color SHADE{0.0f, 0.0f, 0.0f, 0.6f};

engine::GameObject* Column(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* panel = UiFactory::CreatePanel(parent, name, PANEL)->GetGameObject();
    auto* column = panel->AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(24.0f);
    return panel;
}

engine::GameObject* Group(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* group = engine::GameObject::Create(name, parent);
    group->AddComponent<engine::RectTransform>()->SetSizeDelta({900.0f, 260.0f});
    group->AddComponent<engine::VerticalLayoutGroup>();
    return group;
}

engine::Slider* VolumeSlider(engine::GameObject* parent, const std::string& name) {
    engine::Slider* slider = UiFactory::CreateSlider(parent, name);
    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);
    return slider;
}

// A popup: a panel over the debug window with its own controls; hidden at first.
engine::GameObject* Popup(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* popup = Column(parent, name);
    popup->SetActive(false);
    return popup;
}

SettingsDebugWindow* CreateDebugWindow(engine::GameObject* parent) {
    engine::GameObject* root = UiFactory::CreatePanel(parent, "SettingsDebugWindow", SHADE)->GetGameObject();
    root->SetActive(false);
    auto* debug = root->AddComponent<SettingsDebugWindow>();

    engine::GameObject* pwd = Popup(root, "PwdPopup");
    debug->pwdPopup = Ref<engine::GameObject>(pwd);
    debug->pwdInput = Ref<engine::InputField>(UiFactory::CreateInputField(pwd, "PwdInput", "Code"));
    debug->bPwdCancel = Ref<engine::Button>(UiFactory::CreateButton(pwd, "PwdCancel", "Cancel"));
    debug->bPwdOk = Ref<engine::Button>(UiFactory::CreateButton(pwd, "PwdOk", "OK"));

    engine::GameObject* cheats = Popup(root, "CheatsWindow");
    debug->cheatsWindow = Ref<engine::GameObject>(cheats);
    debug->bClose = Ref<engine::Button>(UiFactory::CreateButton(cheats, "Close", "Close"));
    engine::ScrollRect* list = UiFactory::CreateScrollView(cheats, "Cheats");
    engine::GameObject* content = list->Content()->GetGameObject();
    debug->cheatsContent = Ref<engine::Transform>(content->GetTransform());
    debug->bMaxDebugger =
        Ref<engine::Button>(UiFactory::CreateButton(content, "MaxDebugger", "Mediation Debugger"));
    debug->bChooseAB = Ref<engine::Button>(UiFactory::CreateButton(content, "ChooseAB", "Choose A/B Sample"));
    engine::Button* model = UiFactory::CreateButton(root, "DebugButton", "");
    model->GetGameObject()->SetActive(false);
    debug->pfDebugButton = Ref<engine::Button>(model);

    engine::GameObject* ab = Popup(root, "AbInputWindow");
    debug->abInputWindow = Ref<engine::GameObject>(ab);
    debug->abDropdown = Ref<engine::Dropdown>(UiFactory::CreateDropdown(ab, "AbDropdown", {}));
    debug->bAbCancel = Ref<engine::Button>(UiFactory::CreateButton(ab, "AbCancel", "Cancel"));
    debug->bAbOk = Ref<engine::Button>(UiFactory::CreateButton(ab, "AbOk", "OK"));

    engine::GameObject* edit = Popup(root, "CustomInputWindow");
    debug->customInputWindow = Ref<engine::GameObject>(edit);
    debug->customInput = Ref<engine::InputField>(UiFactory::CreateInputField(edit, "CustomInput", "Value"));
    debug->bInputCancel = Ref<engine::Button>(UiFactory::CreateButton(edit, "InputCancel", "Cancel"));
    debug->bInputOk = Ref<engine::Button>(UiFactory::CreateButton(edit, "InputOk", "OK"));
    return debug;
}

} // namespace

SettingsWindow* SettingsWindowFactory::Create(engine::GameObject* parent) {
    engine::GameObject* root = UiFactory::CreateCanvas("SettingsWindow")->GetGameObject();
    root->SetParent(parent, false);
    // Its creation step runs here and hides it, so the controls below wake when it is first shown.
    auto* window = root->AddComponent<SettingsWindow>();

    window->bCloseBlackBG = Ref<engine::Button>(UiFactory::CreateButton(root, "BlackBG", ""));
    engine::GameObject* main = Column(root, "ButtonsParent");
    window->buttonsParent = Ref<engine::GameObject>(main);
    window->bClose = Ref<engine::Button>(UiFactory::CreateButton(main, "Close", "X"));

    engine::GameObject* options = Group(main, "PanelBts");
    window->panelBts = Ref<engine::GameObject>(options);
    engine::GameObject* effects = Group(options, "SoundEffects");
    window->soundEffectsParent = Ref<engine::GameObject>(effects);
    window->bSoundEffect =
        Ref<engine::Toggle>(UiFactory::CreateToggle(effects, "SoundEffectToggle", "Sounds"));
    window->sSoundEffect = Ref<engine::Slider>(VolumeSlider(effects, "SoundEffectSlider"));
    engine::GameObject* music = Group(options, "SoundMusic");
    window->soundMusicParent = Ref<engine::GameObject>(music);
    window->bSoundMusic = Ref<engine::Toggle>(UiFactory::CreateToggle(music, "SoundMusicToggle", "Music"));
    window->sSoundMusic = Ref<engine::Slider>(VolumeSlider(music, "SoundMusicSlider"));
    window->bVibration = Ref<engine::Toggle>(UiFactory::CreateToggle(options, "Vibration", "Vibration"));
    engine::Button* lang = UiFactory::CreateButton(options, "Lang", "");
    window->bLang = Ref<engine::Button>(lang);
    window->iLang =
        Ref<engine::UiImage>(UiFactory::CreateImage(lang->GetGameObject(), "Flag", nullptr, {160, 110}));

    window->bDataPrivacy = Ref<engine::Button>(UiFactory::CreateButton(main, "DataPrivacy", "Data Privacy"));
    engine::Button* version = UiFactory::CreateButton(main, "Version", "");
    window->bVersion = Ref<engine::Button>(version);
    window->tVersion =
        Ref<engine::Text>(version->GetGameObject()->GetComponentInChildren<engine::Text>(true));

    engine::GameObject* langs = Column(root, "LangsContent");
    langs->SetActive(false);
    window->langsContent = Ref<engine::Transform>(langs->GetTransform());
    engine::Button* entry = UiFactory::CreateButton(langs, "LangEN", "");
    auto* selector = entry->GetGameObject()->AddComponent<LangSelector>();
    selector->bLang = Ref<engine::Button>(entry);
    selector->icon =
        Ref<engine::UiImage>(UiFactory::CreateImage(entry->GetGameObject(), "Flag", nullptr, {160, 110}));
    window->langSelectors.emplace_back(selector);

    window->debugWindow = Ref<SettingsDebugWindow>(CreateDebugWindow(root));
    return window;
}

} // namespace Holvane::Zelmark
