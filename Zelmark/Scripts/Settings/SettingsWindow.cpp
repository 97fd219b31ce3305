/*
 * Binds the settings window's controls to the kit's managers and shows only the options that the
 * configuration and the available managers support. Init does this once for a new window: it sets
 * the scaling, then languages, vibration, sounds and version text, then the button panel and debug
 * window. Controls are first set without notification, and their handlers pass later changes on to
 * the managers. The main panel and the language list take turns on screen, and two quick taps on
 * the version open the debug window.
 */
#include "Zelmark/Scripts/Settings/SettingsWindow.h"

#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"
#include "Zelmark/Scripts/I18n/LangSelector.h"
#include "Zelmark/Scripts/Settings/SettingsDebugWindow.h"
#include "Zelmark/Scripts/Settings/SettingsKitLinks.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"
#include "Zelmark/Scripts/VibrationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/AppInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

#include <functional>
#include <memory>
#include <string>

namespace Holvane::Zelmark {

// Registration runs as a side effect of initialising this constant; the comma expression yields
// true.
const bool SettingsWindow::_reflected = (engine::Reflect<SettingsWindow>("SettingsWindow")
                                             .Base<engine::Behaviour>()
                                             .Field("bClose", &SettingsWindow::bClose)
                                             .Field("bCloseBlackBG", &SettingsWindow::bCloseBlackBG)
                                             .Field("bDataPrivacy", &SettingsWindow::bDataPrivacy)
                                             .Field("buttonsParent", &SettingsWindow::buttonsParent)
                                             .Field("panelBts", &SettingsWindow::panelBts)
                                             .Field("soundEffectsParent", &SettingsWindow::soundEffectsParent)
                                             .Field("bSoundEffect", &SettingsWindow::bSoundEffect)
                                             .Field("sSoundEffect", &SettingsWindow::sSoundEffect)
                                             .Field("soundMusicParent", &SettingsWindow::soundMusicParent)
                                             .Field("bSoundMusic", &SettingsWindow::bSoundMusic)
                                             .Field("sSoundMusic", &SettingsWindow::sSoundMusic)
                                             .Field("bVibration", &SettingsWindow::bVibration)
                                             .Field("bLang", &SettingsWindow::bLang)
                                             .Field("iLang", &SettingsWindow::iLang)
                                             .Field("langsContent", &SettingsWindow::langsContent)
                                             .Field("langSelectors", &SettingsWindow::langSelectors)
                                             .Field("tVersion", &SettingsWindow::tVersion)
                                             .Field("bVersion", &SettingsWindow::bVersion)
                                             .Field("debugWindow", &SettingsWindow::debugWindow),
                                         true);

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Reads the object's own flag. The window switches itself off in Awake, so its options have to be
// judged apart from whether the window is on screen.
bool Shown(engine::GameObject* object) { return object && object->ActiveSelf(); }

// One switch with its volume slider: each moves the other, so a slider at 0 means the switch is off.
// A switch turned on by the slider leaves the slider where it was put, so it shows the stored volume.
void Couple(engine::Toggle* toggle, engine::Slider* slider, const engine::Object* owner, bool on,
            float volume, std::function<void(bool)> storeSwitch, std::function<void(float)> storeVolume) {
    if (!toggle || !slider) {
        engine::Log::Error("[Zelmark - Settings] a sound switch or its slider is missing");
        return;
    }
    // Both controls take the stored state silently, before any handler is attached, so set-up
    // writes nothing back. The slider runs from 0 to 10 for a volume of 0 to 1: 0.7 puts it at 7.
    toggle->SetIsOnWithoutNotify(on);
    slider->SetValueWithoutNotify(volume * 10.0f);
    // The handlers outlive this call, so they hold references that can be tested instead of raw
    // pointers.
    engine::Ref<engine::Slider> sliderRef(slider);
    engine::Ref<engine::Toggle> toggleRef(toggle);
    // Tells the switch handler that the change came from the slider. It is shared because both
    // handlers need the same flag after this function returns.
    auto fromSlider = std::make_shared<bool>(false);
    toggle->OnValueChanged().Subscribe(owner, [sliderRef, storeSwitch, fromSlider](bool value) {
        storeSwitch(value);
        // Switching by hand moves the slider to 10 or 0, and the slider's own handler then stores
        // volume 1 or 0. Without the flag, dragging from 0 to 3 would turn the switch on and throw
        // the slider to 10.
        if (sliderRef && !*fromSlider) sliderRef->SetValue(value ? 10.0f : 0.0f);
    });
    slider->OnValueChanged().Subscribe(owner, [toggleRef, storeVolume, fromSlider](float value) {
        *fromSlider = true;
        // Any value but 0 turns the switch on. Dragging from 0 to 3 stores the switch as on,
        // leaves the slider at 3 and then stores volume 0.3.
        if (toggleRef) toggleRef->SetIsOn(value != 0.0f);
        *fromSlider = false;
        storeVolume(value / 10.0f);
    });
}

} // namespace

void SettingsWindow::Awake() {
    hvManager = engine::Ref<HVManager>(HVManager::instance());
    // The window stays hidden until Show is called.
    GetGameObject()->SetActive(false);
}

void SettingsWindow::Show() {
    GetGameObject()->SetActive(true);
    // Goes back to the main panel, so a language list left open last time is not what appears
    // first.
    ShowMainPanel();
}

void SettingsWindow::ShowMainPanel() {
    SetActive(buttonsParent.Get(), true);
    if (langsContent) langsContent->GetGameObject()->SetActive(false);
}

// Must run once per window, since a second run would attach the handlers and copy the language
// entries again.
void SettingsWindow::Init() {
    // Covers the case where Awake has not set the reference yet.
    if (!hvManager) hvManager = engine::Ref<HVManager>(HVManager::instance());
    FitScreen();
    SetUpLanguages();
    if (bClose) bClose->OnClick().AddListener(this, [this] { GetGameObject()->SetActive(false); });
    if (bCloseBlackBG)
        bCloseBlackBG->OnClick().AddListener(this, [this] { GetGameObject()->SetActive(false); });
    if (bDataPrivacy) bDataPrivacy->OnClick().AddListener(this, [] { SettingsKitLinks::DisplayGDPR(); });
    SetUpVibration();
    SetUpSounds();
    SetUpVersion();
    // Has to come after the language, vibration and sound steps, because they decide which options
    // are active. The panel is hidden when none of the four is shown.
    const bool anyOption = Shown(soundEffectsParent.Get()) || Shown(soundMusicParent.Get()) ||
                           (bVibration && Shown(bVibration->GetGameObject())) ||
                           (bLang && Shown(bLang->GetGameObject()));
    SetActive(panelBts.Get(), anyOption);
    if (debugWindow) debugWindow->Init();
}

void SettingsWindow::FitScreen() {
    engine::CanvasScaler* scaler = GetGameObject()->GetComponentInParent<engine::CanvasScaler>();
    if (!scaler) return;
    // A 1920 by 1080 screen gets 0.69; a portrait or square one gets 0.
    scaler->SetMatchWidthOrHeight(engine::Screen::Width() > engine::Screen::Height() ? 0.69f : 0.0f);
}

// Offers a language choice only when there are at least two translation tables; otherwise the
// button is hidden and the list is left alone.
void SettingsWindow::SetUpLanguages() {
    I18nManager* i18n = hvManager ? hvManager->i18nManager() : nullptr;
    I18nResourcesManager* tables = i18n ? i18n->i18NResourcesManager.Get() : nullptr;
    const bool choice = tables && tables->i18ns.size() > 1;
    if (bLang) bLang->GetGameObject()->SetActive(choice);
    if (!choice) return;
    // The first selector is the model that the other languages are copied from, so the list cannot
    // be built without it.
    if (langSelectors.empty() || !langSelectors.front() || !langsContent) {
        engine::Log::Error("[Zelmark - Settings] the language list has no model entry");
        return;
    }
    if (iLang) iLang->SetSprite(i18n->GetCurrentSprite());
    if (bLang)
        bLang->OnClick().AddListener(this, [this] {
            SetActive(buttonsParent.Get(), false);
            langsContent->GetGameObject()->SetActive(true);
        });
    // The pointer is to the selector itself, not to its slot in the vector, so it stays good when
    // the vector grows in the loop below.
    LangSelector* model = langSelectors.front().Get();
    for (const auto& entry : tables->i18ns) {
        const std::string& code = entry.first;
        LangSelector* selector = model;
        // "EN" uses the model and each other language gets a copy. With EN, FR and ES the list
        // holds the model plus "LangFR" and "LangES".
        if (code != "EN") {
            selector = engine::Object::Instantiate(model, langsContent->GetGameObject());
            if (!selector) continue;
            selector->GetGameObject()->SetName("Lang" + code);
            langSelectors.emplace_back(selector);
        }
        // The callback refreshes the button's image from the current language and returns to the
        // main panel.
        selector->Init(code, [this] {
            I18nManager* current = hvManager ? hvManager->i18nManager() : nullptr;
            if (iLang && current) iLang->SetSprite(current->GetCurrentSprite());
            ShowMainPanel();
        });
    }
}

void SettingsWindow::SetUpVibration() {
    if (!bVibration) return;
    const HVConfig* config = hvManager ? hvManager->hvConfig.get() : nullptr;
    HVDataManager* data = hvManager ? hvManager->dataManager() : nullptr;
    // Needs the option in the configuration and a data manager to store it in; otherwise the
    // switch is hidden and gets no handler.
    const bool shown = config && config->Vibration && data;
    bVibration->GetGameObject()->SetActive(shown);
    if (!shown) return;
    // Set without notification, so opening the game neither stores the value again nor triggers a
    // vibration.
    bVibration->SetIsOnWithoutNotify(data->GetVibration());
    bVibration->OnValueChanged().Subscribe(this, [this](bool on) {
        if (!hvManager) return;
        // Stored before the impact is requested, so the vibration manager acts on the new setting.
        if (HVDataManager* store = hvManager->dataManager()) store->SetVibration(on);
        // Turning it on is felt at once; turned off, the manager stays still.
        if (VibrationManager* haptics = hvManager->vibrationManager()) haptics->LightImpact(0.03f, "");
    });
}

// Effects and music are decided separately, each by its own configuration flag, and both need a
// sound manager. A group that is not offered is hidden and its controls are not wired.
void SettingsWindow::SetUpSounds() {
    const HVConfig* config = hvManager ? hvManager->hvConfig.get() : nullptr;
    SoundManager* sound = hvManager ? hvManager->soundManager() : nullptr;
    const bool effects = config && config->SoundEffect && sound;
    const bool music = config && config->SoundMusic && sound;
    SetActive(soundEffectsParent.Get(), effects);
    SetActive(soundMusicParent.Get(), music);
    // The handlers keep this reference and test it, so a change made after the sound manager is
    // gone does nothing.
    engine::Ref<SoundManager> manager(sound);
    if (effects)
        Couple(
            bSoundEffect.Get(), sSoundEffect.Get(), this, sound->AreEffectsEnabled(),
            sound->GetEffectsVolume(),
            [manager](bool on) {
                if (manager) manager->EnableEffects(on);
            },
            [manager](float volume) {
                if (manager) manager->SetEffectsVolume(volume);
            });
    if (music)
        Couple(
            bSoundMusic.Get(), sSoundMusic.Get(), this, sound->IsMusicEnabled(), sound->GetMusicVolume(),
            [manager](bool on) {
                if (manager) manager->EnableMusic(on);
            },
            [manager](float volume) {
                if (manager) manager->SetMusicVolume(volume);
            });
}

void SettingsWindow::SetUpVersion() {
    if (tVersion) {
        std::string text =
            "v" + std::string(engine::AppInfo::VERSION) + "  sdk" + std::string(HVConfig::VERSION);
        // The sample is added in brackets, so sample A ends the text with " (A)"; an empty one
        // adds nothing.
        if (const std::string sample = SettingsKitLinks::PlayerSample(); !sample.empty())
            text += " (" + sample + ")";
        tVersion->SetText(text);
    }
    if (bVersion) bVersion->OnClick().AddListener(this, [this] { OnVersionTap(); });
}

// Opens the debug window when two taps come closer together than DOUBLE_TAP_DELAY. Activating it
// leads to its OnEnable, which decides between the code popup and the cheats.
void SettingsWindow::OnVersionTap() {
    const float now = engine::Time::RealTime();
    if (now - _versionLastClick < DOUBLE_TAP_DELAY && debugWindow)
        debugWindow->GetGameObject()->SetActive(true);
    // Every tap is remembered, even a late one, so a slow tap counts as the first of a new pair.
    _versionLastClick = now;
}

} // namespace Holvane::Zelmark
