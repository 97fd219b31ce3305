#include "Zelmark/Scripts/Settings/SettingsWindowFactory.h"

#include "Zelmark/Scripts/I18n/I18nElement.h"
#include "Zelmark/Scripts/I18n/LangSelector.h"
#include "Zelmark/Scripts/Settings/HVInvertedToggle.h"
#include "Zelmark/Scripts/Settings/SettingsDebugWindow.h"
#include "Zelmark/Scripts/Settings/SettingsWindow.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Holvane::Zelmark {

namespace {

using engine::Ref;
using engine::UiFactory;

const engine::Color PANEL{0.12f, 0.13f, 0.17f, 1.0f};
// The debug window's popups stack over each other: opaque, so none shows through another.
const engine::Color POPUP{0.12f, 0.13f, 0.17f, 1.0f};
const engine::Color SHADE{0.0f, 0.0f, 0.0f, 0.6f};
const engine::Color ICON_BACK{0.24f, 0.52f, 0.96f, 1.0f};
const engine::Color DIM{0.27f, 0.29f, 0.36f, 1.0f};

// Above every screen of the game (whose canvas sorts at 10), so the window is what a tap meets.
constexpr int SORTING_ORDER = 100;
// The main panel at the reference size; the rows are placed from its top.
constexpr float PANEL_WIDTH = 1040.0f;
constexpr float PANEL_HEIGHT = 1500.0f;
constexpr float ROW_HEIGHT = 200.0f;

std::shared_ptr<const engine::UiSprite> KitSprite(const std::string& name) {
    return engine::Resources::Load<engine::UiSprite>("Sprites/Zelmark/" + name);
}

void Place(engine::GameObject* o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    engine::RectTransform* rt = engine::RectTransform::Of(o);
    // A rect's first layout keeps the object where it stands; after it, the anchors rule.
    rt->SetSizeDelta(size);
    rt->Set(anchor, anchor, pivot, position, size);
}

// Centred in its parent, whatever the parent's pivot.
engine::UiImage* Picture(engine::GameObject* parent, const std::string& name,
                         std::shared_ptr<const engine::UiSprite> sprite, glm::vec2 size) {
    engine::UiImage* image = UiFactory::CreateImage(parent, name, std::move(sprite), size);
    Place(image->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    image->SetRaycastTarget(false);
    return image;
}

// A text whose words come from the translation table: `key` is what the element looks up.
engine::Text* Words(engine::GameObject* parent, const std::string& name, const std::string& key, float size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::Text* text = UiFactory::CreateText(parent, name, key, size);
    text->SetAlignment(alignment);
    text->SetRaycastTarget(false);
    text->GetGameObject()->AddComponent<I18nElement>();
    return text;
}

// The label of a standard widget translated through its key.
void Translate(engine::Component* widget) {
    if (auto* text = widget->GetGameObject()->GetComponentInChildren<engine::Text>(true))
        text->GetGameObject()->AddComponent<I18nElement>();
}

engine::GameObject* Column(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* panel = UiFactory::CreatePanel(parent, name, PANEL)->GetGameObject();
    auto* column = panel->AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(24.0f);
    return panel;
}

// One option row of the main panel; the panel's column stacks the rows that are shown.
engine::GameObject* Row(engine::GameObject* parent, const std::string& name, const std::string& key) {
    engine::GameObject* row = engine::GameObject::Create(name, parent);
    Place(row, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {PANEL_WIDTH - 80.0f, ROW_HEIGHT});
    engine::Text* label = Words(row, "Label", key, 56.0f, engine::TextAnchor::MiddleLeft);
    Place(label->GetGameObject(), {0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {300.0f, 120.0f});
    return row;
}

// A switch drawn as an icon; the strike-through mark over it shows exactly while it is off.
engine::Toggle* IconToggle(engine::GameObject* row, const std::string& name, const std::string& icon) {
    engine::GameObject* o = engine::GameObject::Create(name, row);
    Place(o, {0.0f, 0.5f}, {0.0f, 0.5f}, {340.0f, 0.0f}, {170.0f, 170.0f});
    auto* toggle = o->AddComponent<HVInvertedToggle>();
    auto* back = o->AddComponent<engine::UiImage>();
    back->SetSprite(engine::UiSprites::RoundedRect());
    back->SetType(engine::UiImage::Type::Sliced);
    back->SetColor(ICON_BACK);
    toggle->SetTargetGraphic(back);
    Picture(o, "Icon", KitSprite(icon), {120.0f, 120.0f});
    toggle->SetGraphic(Picture(o, "Strike", KitSprite("Strike"), {150.0f, 150.0f}));
    return toggle;
}

engine::Slider* VolumeSlider(engine::GameObject* row, const std::string& name) {
    engine::Slider* slider = UiFactory::CreateSlider(row, name);
    // Pivot in the middle, where the slider's own parts were laid out.
    Place(slider->GetGameObject(), {1.0f, 0.5f}, {0.5f, 0.5f}, {-230.0f, 0.0f}, {420.0f, 100.0f});
    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);
    return slider;
}

// A popup: a panel in the middle of the debug window, its controls stacked at their own
// sizes; hidden at first.
engine::GameObject* Popup(engine::GameObject* parent, const std::string& name, float height) {
    engine::GameObject* popup = UiFactory::CreatePanel(parent, name, POPUP)->GetGameObject();
    Place(popup, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, height});
    auto* column = popup->AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(32.0f);
    column->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    column->SetChildForceExpandHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildControlWidth(false);
    popup->SetActive(false);
    return popup;
}

engine::Button* DebugButton(engine::GameObject* parent, const std::string& name, const std::string& key) {
    engine::Button* button = UiFactory::CreateButton(parent, name, key);
    Translate(button);
    return button;
}

// An entry of the cheats list: the list lays its entries out at their text's height, which
// is too short for a finger, so each asks for a thumb's height.
engine::Button* ListEntry(engine::Button* button) {
    button->GetGameObject()->AddComponent<engine::LayoutElement>()->SetMinSize(-1.0f, 160.0f);
    return button;
}

constexpr float CHEATS_HEIGHT = 1440.0f;

SettingsDebugWindow* CreateDebugWindow(engine::GameObject* parent) {
    engine::GameObject* root = UiFactory::CreatePanel(parent, "SettingsDebugWindow", SHADE)->GetGameObject();
    root->SetActive(false);
    auto* debug = root->AddComponent<SettingsDebugWindow>();

    engine::GameObject* pwd = Popup(root, "PwdPopup", 700.0f);
    debug->pwdPopup = Ref<engine::GameObject>(pwd);
    debug->pwdInput = Ref<engine::InputField>(UiFactory::CreateInputField(pwd, "PwdInput", "CODE"));
    if (engine::Graphic* hint = debug->pwdInput->Placeholder())
        hint->GetGameObject()->AddComponent<I18nElement>();
    debug->bPwdCancel = Ref<engine::Button>(DebugButton(pwd, "PwdCancel", "CANCEL"));
    debug->bPwdOk = Ref<engine::Button>(DebugButton(pwd, "PwdOk", "OK"));

    engine::GameObject* cheats = Popup(root, "CheatsWindow", CHEATS_HEIGHT);
    debug->cheatsWindow = Ref<engine::GameObject>(cheats);
    debug->bClose = Ref<engine::Button>(DebugButton(cheats, "Close", "CLOSE"));
    engine::ScrollRect* list = UiFactory::CreateScrollView(cheats, "Cheats");
    engine::GameObject* content = list->Content()->GetGameObject();
    debug->cheatsContent = Ref<engine::Transform>(content->GetTransform());
    debug->bMaxDebugger =
        Ref<engine::Button>(ListEntry(DebugButton(content, "MaxDebugger", "MEDIATION_DEBUGGER")));
    debug->bChooseAB = Ref<engine::Button>(ListEntry(DebugButton(content, "ChooseAB", "CHOOSE_AB_SAMPLE")));
    engine::Button* model = ListEntry(UiFactory::CreateButton(root, "DebugButton", ""));
    model->GetGameObject()->SetActive(false);
    debug->pfDebugButton = Ref<engine::Button>(model);

    // The chooser and the edit popup open over the cheats panel and cover all of it, so its
    // list does not show around or through them.
    engine::GameObject* ab = Popup(root, "AbInputWindow", CHEATS_HEIGHT);
    debug->abInputWindow = Ref<engine::GameObject>(ab);
    debug->abDropdown = Ref<engine::Dropdown>(UiFactory::CreateDropdown(ab, "AbDropdown", {}));
    debug->bAbCancel = Ref<engine::Button>(DebugButton(ab, "AbCancel", "CANCEL"));
    debug->bAbOk = Ref<engine::Button>(DebugButton(ab, "AbOk", "OK"));

    engine::GameObject* edit = Popup(root, "CustomInputWindow", CHEATS_HEIGHT);
    debug->customInputWindow = Ref<engine::GameObject>(edit);
    debug->customInput = Ref<engine::InputField>(UiFactory::CreateInputField(edit, "CustomInput", "VALUE"));
    if (engine::Graphic* hint = debug->customInput->Placeholder())
        hint->GetGameObject()->AddComponent<I18nElement>();
    debug->bInputCancel = Ref<engine::Button>(DebugButton(edit, "InputCancel", "CANCEL"));
    debug->bInputOk = Ref<engine::Button>(DebugButton(edit, "InputOk", "OK"));
    return debug;
}

} // namespace

SettingsWindow* SettingsWindowFactory::Create(engine::GameObject* parent) {
    engine::Canvas* canvas = UiFactory::CreateCanvas("SettingsWindow");
    canvas->SetSortingOrder(SORTING_ORDER);
    engine::GameObject* root = canvas->GetGameObject();
    root->SetParent(parent, false);
    // Its creation step runs here and hides it, so the controls below wake when it is first shown.
    auto* window = root->AddComponent<SettingsWindow>();

    // The shade covers the whole screen under the panel: a tap anywhere outside the panel lands
    // on it and closes the window, and nothing under the window can be pressed.
    engine::GameObject* shade = engine::GameObject::Create("BlackBG", root);
    engine::RectTransform::Of(shade)->Stretch();
    auto* shadeImage = shade->AddComponent<engine::UiImage>();
    shadeImage->SetColor(SHADE);
    window->bCloseBlackBG = Ref<engine::Button>(shade->AddComponent<engine::Button>());
    window->bCloseBlackBG->SetTargetGraphic(shadeImage);

    engine::GameObject* main = UiFactory::CreatePanel(root, "ButtonsParent", PANEL)->GetGameObject();
    Place(main, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {PANEL_WIDTH, PANEL_HEIGHT});
    window->buttonsParent = Ref<engine::GameObject>(main);
    engine::Text* title = Words(main, "Title", "SETTINGS", 84.0f);
    Place(title->GetGameObject(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {700.0f, 130.0f});
    engine::Button* close = UiFactory::CreateButton(main, "Close", "");
    Place(close->GetGameObject(), {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -40.0f}, {170.0f, 170.0f});
    Picture(close->GetGameObject(), "Icon", KitSprite("Close"), {110.0f, 110.0f});
    window->bClose = Ref<engine::Button>(close);

    engine::GameObject* options = engine::GameObject::Create("PanelBts", main);
    Place(options, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -240.0f}, {PANEL_WIDTH - 80.0f, ROW_HEIGHT * 4.0f});
    window->panelBts = Ref<engine::GameObject>(options);
    auto* rows = options->AddComponent<engine::VerticalLayoutGroup>();
    // Rows the configuration hides leave their room shared above and below the others.
    rows->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    rows->SetChildForceExpandHeight(false);
    rows->SetChildForceExpandWidth(false);
    rows->SetChildControlHeight(false);
    rows->SetChildControlWidth(false);
    engine::GameObject* effects = Row(options, "SoundEffects", "SOUND");
    window->soundEffectsParent = Ref<engine::GameObject>(effects);
    window->bSoundEffect = Ref<engine::Toggle>(IconToggle(effects, "SoundEffectToggle", "Speaker"));
    window->sSoundEffect = Ref<engine::Slider>(VolumeSlider(effects, "SoundEffectSlider"));
    engine::GameObject* music = Row(options, "SoundMusic", "MUSIC");
    window->soundMusicParent = Ref<engine::GameObject>(music);
    window->bSoundMusic = Ref<engine::Toggle>(IconToggle(music, "SoundMusicToggle", "Music"));
    window->sSoundMusic = Ref<engine::Slider>(VolumeSlider(music, "SoundMusicSlider"));
    engine::GameObject* vibration = Row(options, "VibrationRow", "VIBRATION");
    window->bVibration = Ref<engine::Toggle>(IconToggle(vibration, "Vibration", "Vibration"));
    engine::GameObject* language = Row(options, "LangRow", "LANGUAGE");
    engine::Button* lang = UiFactory::CreateButton(language, "Lang", "");
    Place(lang->GetGameObject(), {0.0f, 0.5f}, {0.0f, 0.5f}, {340.0f, 0.0f}, {240.0f, 170.0f});
    window->bLang = Ref<engine::Button>(lang);
    window->iLang = Ref<engine::UiImage>(Picture(lang->GetGameObject(), "Flag", nullptr, {180.0f, 124.0f}));

    engine::Button* privacy = UiFactory::CreateButton(main, "DataPrivacy", "DATA_PRIVACY");
    Translate(privacy);
    Place(privacy->GetGameObject(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 260.0f}, {760.0f, 170.0f});
    window->bDataPrivacy = Ref<engine::Button>(privacy);
    engine::Button* version = UiFactory::CreateButton(main, "Version", "");
    Place(version->GetGameObject(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {940.0f, 160.0f});
    if (auto* back = version->GetGameObject()->GetComponent<engine::UiImage>()) back->SetColor(DIM);
    window->bVersion = Ref<engine::Button>(version);
    window->tVersion =
        Ref<engine::Text>(version->GetGameObject()->GetComponentInChildren<engine::Text>(true));
    window->tVersion->SetFontSize(40.0f);

    // After the main panel, so the list is drawn over it and takes the taps.
    engine::GameObject* langs = Column(root, "LangsContent");
    Place(langs, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {PANEL_WIDTH * 0.6f, PANEL_HEIGHT});
    langs->SetActive(false);
    window->langsContent = Ref<engine::Transform>(langs->GetTransform());
    engine::Button* entry = UiFactory::CreateButton(langs, "LangEN", "");
    auto* selector = entry->GetGameObject()->AddComponent<LangSelector>();
    selector->bLang = Ref<engine::Button>(entry);
    selector->icon = Ref<engine::UiImage>(Picture(entry->GetGameObject(), "Flag", nullptr, {160.0f, 110.0f}));
    window->langSelectors.emplace_back(selector);

    window->debugWindow = Ref<SettingsDebugWindow>(CreateDebugWindow(root));
    return window;
}

} // namespace Holvane::Zelmark
