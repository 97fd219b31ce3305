/*
 * Runs a debug panel that asks for a code until the data manager records it as opened, then offers
 * a list of cheat entries. Init wires the fixed buttons and builds the two input entries, while
 * OnEnable picks the popup or the list each time the window is activated. Entries are copies of
 * one button template, and those that take text share a single edit popup, whose pending action is
 * set by the entry clicked last. The static Add functions find the window through the kit's
 * managers, so other code can add entries without holding a reference.
 */
#include "Zelmark/Scripts/Settings/SettingsDebugWindow.h"

#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"
#include "Zelmark/Scripts/Settings/SettingManager.h"
#include "Zelmark/Scripts/Settings/SettingsKitLinks.h"
#include "Zelmark/Scripts/Settings/SettingsWindow.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Holvane::Zelmark {

// The comma expression runs the registration for its side effect and yields true, so it happens
// during static initialisation.
const bool SettingsDebugWindow::_reflected =
    (engine::Reflect<SettingsDebugWindow>("SettingsDebugWindow")
         .Base<engine::Behaviour>()
         .Field("pwdPopup", &SettingsDebugWindow::pwdPopup)
         .Field("pwdInput", &SettingsDebugWindow::pwdInput)
         .Field("bPwdCancel", &SettingsDebugWindow::bPwdCancel)
         .Field("bPwdOk", &SettingsDebugWindow::bPwdOk)
         .Field("cheatsWindow", &SettingsDebugWindow::cheatsWindow)
         .Field("bClose", &SettingsDebugWindow::bClose)
         .Field("pfDebugButton", &SettingsDebugWindow::pfDebugButton)
         .Field("cheatsContent", &SettingsDebugWindow::cheatsContent)
         .Field("bMaxDebugger", &SettingsDebugWindow::bMaxDebugger)
         .Field("bChooseAB", &SettingsDebugWindow::bChooseAB)
         .Field("abInputWindow", &SettingsDebugWindow::abInputWindow)
         .Field("abDropdown", &SettingsDebugWindow::abDropdown)
         .Field("bAbCancel", &SettingsDebugWindow::bAbCancel)
         .Field("bAbOk", &SettingsDebugWindow::bAbOk)
         .Field("customInputWindow", &SettingsDebugWindow::customInputWindow)
         .Field("customInput", &SettingsDebugWindow::customInput)
         .Field("bInputCancel", &SettingsDebugWindow::bInputCancel)
         .Field("bInputOk", &SettingsDebugWindow::bInputOk),
     true);

namespace {

// An entry's title is its translation key.
std::string Translated(const std::string& title) {
    // Without a kit or a translation manager the key itself is shown.
    HVManager* kit = HVManager::instance();
    I18nManager* i18n = kit ? kit->i18nManager() : nullptr;
    return i18n ? i18n->GetString(title) : title;
}

const HVConfig* Config() {
    HVManager* kit = HVManager::instance();
    return kit ? kit->hvConfig.get() : nullptr;
}

HVDataManager* Data() {
    HVManager* kit = HVManager::instance();
    return kit ? kit->dataManager() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void OnClick(const engine::Ref<engine::Button>& button, const engine::Object* owner,
             std::function<void()> action) {
    // A button left unset is skipped, so a window that lacks some controls still sets up the rest.
    if (button) button->OnClick().AddListener(owner, std::move(action));
}

// Shortest plain decimal, never an exponent: what ParseNumber reads back.
std::string NumberText(float value) {
    // 64 characters hold any finite float in fixed notation: the largest has 39 digits before the
    // point, the smallest about 45 decimals.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

} // namespace

std::optional<float> SettingsDebugWindow::ParseNumber(const std::string& text) {
    std::string s = text;
    // from_chars takes neither blanks, a leading plus nor a decimal comma, so the text is
    // normalised first: " +1,5" is read as 1.5. A comma is never a thousands separator, so "1,000"
    // gives 1.
    std::erase_if(s, [](char c) { return c == ' ' || c == '\t'; });
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty()) return std::nullopt;
    float value = 0.0f;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (*first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used up, so "3s" and "1.000,5" are refused. from_chars also reads
    // "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

void SettingsDebugWindow::OnEnable() {
    HVDataManager* data = Data();
    // Without a data manager the flag cannot be read, so the code popup is shown.
    const bool opened = data && data->GetDebugWindowOpened();
    SetActive(pwdPopup, !opened);
    SetActive(cheatsWindow, opened);
    // Both popups are closed on every activation, so one left open when the window was closed does
    // not come back with it.
    SetActive(abInputWindow, false);
    SetActive(customInputWindow, false);
}

// Each call instantiates the two input entries again, so a second call would list them twice.
void SettingsDebugWindow::Init() {
    OnClick(bClose, this, [this] { GetGameObject()->SetActive(false); });

    OnClick(bPwdCancel, this, [this] { GetGameObject()->SetActive(false); });
    if (pwdInput)
        pwdInput->OnValueChanged().Subscribe(this, [this](const std::string&) {
            // Undoes the red that CheckCode gives a refused code as soon as the text is edited.
            // The input is tested again because this runs long after Init.
            if (engine::Text* text = pwdInput ? pwdInput->TextComponent() : nullptr)
                text->SetColor(engine::Color::Black);
        });
    OnClick(bPwdOk, this, [this] { CheckCode(); });

    OnClick(bMaxDebugger, this, [] { SettingsKitLinks::OpenMediationDebugger(); });

    SetUpAbChooser();

    OnClick(bInputCancel, this, [this] { SetActive(customInputWindow, false); });
    OnClick(bInputOk, this, [this] { ConfirmInput(); });

    AddInputEntry(
        "Change Interstitial Delay",
        [](const std::string& text) {
            // A negative number is accepted here, unlike for the time scale: since a negative
            // override means none, entering -1 goes back to the configured interval.
            std::optional<float> value = ParseNumber(text);
            if (!value) {
                engine::Log::Error("[Zelmark - Settings] interstitial delay is not a number: \"" + text +
                                   "\"");
                // Returning false makes ConfirmInput leave the popup open, so the text can be
                // corrected.
                return false;
            }
            SettingsKitLinks::SetInterstitialDelayOverride(*value);
            return true;
        },
        [] {
            float delay = SettingsKitLinks::InterstitialDelayOverride();
            // With no override set, the popup starts from the interval in the configuration, or 0
            // without a configuration, instead of showing the negative marker.
            if (delay < 0.0f) {
                const HVConfig* config = Config();
                delay = config ? config->InterstitialInterval : 0.0f;
            }
            return NumberText(delay);
        });
    AddInputEntry(
        "Change Timescale",
        [](const std::string& text) {
            std::optional<float> value = ParseNumber(text);
            // Zero is allowed, but a negative scale is refused before it reaches the engine.
            if (!value || *value < 0.0f) {
                engine::Log::Error("[Zelmark - Settings] time scale is not a number of 0 or more: \"" + text +
                                   "\"");
                return false;
            }
            engine::Time::SetTimeScale(*value);
            return true;
        },
        [] { return NumberText(engine::Time::TimeScale()); });
}

// Compares the typed text with the game key exactly, including case and blanks. A match is
// recorded in the data manager, which lets OnEnable skip the popup on later activations; a
// mismatch only colours the text red.
void SettingsDebugWindow::CheckCode() {
    const HVConfig* config = Config();
    const std::string typed = pwdInput ? pwdInput->GetText() : "";
    // An unset game key must not let an empty code in.
    if (config && !config->gameHvId.empty() && typed == config->gameHvId) {
        if (HVDataManager* data = Data()) data->SetDebugWindowOpened(true);
        SetActive(pwdPopup, false);
        SetActive(cheatsWindow, true);
        return;
    }
    if (engine::Text* text = pwdInput ? pwdInput->TextComponent() : nullptr)
        text->SetColor(engine::Color::Red);
}

void SettingsDebugWindow::SetUpAbChooser() {
    const HVConfig* config = Config();
    // With no samples there is nothing to choose, so the button is greyed out and no handlers are
    // attached.
    if (!config || config->ABSamples.empty()) {
        if (bChooseAB) bChooseAB->SetInteractable(false);
        return;
    }
    if (abDropdown) {
        // Options already in the dropdown are dropped, so its indexes match this list. "control"
        // comes first: samples A and B give control at 0, A at 1 and B at 2.
        abDropdown->ClearOptions();
        std::vector<std::string> options{"control"};
        options.insert(options.end(), config->ABSamples.begin(), config->ABSamples.end());
        abDropdown->AddOptions(options);
    }
    OnClick(bChooseAB, this, [this] { SetActive(abInputWindow, true); });
    OnClick(bAbCancel, this, [this] { SetActive(abInputWindow, false); });
    OnClick(bAbOk, this, [this] { ConfirmAbChoice(); });
}

// Forces a sample by clearing the preferences, storing the sample and quitting, so that the choice
// takes effect on a fresh run. All stored preferences are lost, not just the old sample.
void SettingsDebugWindow::ConfirmAbChoice() {
    // The selected value is used as an index below, which needs at least one option.
    if (!abDropdown || abDropdown->Options().empty()) {
        engine::Log::Error("[Zelmark - Settings] the A/B chooser has no option to store");
        return;
    }
    const std::string chosen = abDropdown->Options()[static_cast<size_t>(abDropdown->Value())].text;
    // The dropdown text is passed through the A/B manager's conversion, and the converted form is
    // what gets stored and logged.
    const std::string sample = SettingsKitLinks::ConvertSample(chosen);
    // The next run starts from nothing but the chosen sample.
    engine::Preferences::Current().DeleteAll();
    // This must follow the wipe, or the new sample would be deleted with everything else. The save
    // then comes before the quit request, so the choice is written out first.
    if (HVDataManager* data = Data()) data->SetPlayerSample(sample);
    engine::Preferences::Current().Save();
    engine::Log::Info("[Zelmark - Settings] A/B sample forced to \"" + sample + "\"; quitting");
    engine::Runtime::RequestQuit();
}

// Hands the typed text to the entry that opened the popup and closes it unless that action refuses
// the text. With no pending action it just closes.
void SettingsDebugWindow::ConfirmInput() {
    const std::string text = customInput ? customInput->GetText() : "";
    if (_currentInputAction && !_currentInputAction(text)) return;
    SetActive(customInputWindow, false);
}

// Copies the button template into the list and returns the copy without any click action, which
// the caller attaches. Returns null when the template, the list or the copy's button is missing.
engine::Button* SettingsDebugWindow::AddEntry(const std::string& buttonTitle) {
    if (!pfDebugButton || !cheatsContent) {
        engine::Log::Error("[Zelmark - Settings] the debug window has no entry template or list; \"" +
                           buttonTitle + "\" not added");
        return nullptr;
    }
    engine::GameObject* copy =
        engine::Object::Instantiate(pfDebugButton->GetGameObject(), cheatsContent->GetGameObject());
    engine::Button* button = copy ? copy->GetComponent<engine::Button>() : nullptr;
    if (!button) return nullptr;
    // The object is named by the untranslated title, so its name does not depend on the language;
    // only the visible text is translated.
    copy->SetName(buttonTitle);
    // Makes the copy visible even if the template is kept inactive.
    copy->SetActive(true);
    // Removes click handlers that came with the template, both persistent and added at run time,
    // so that the entry runs only what its caller attaches.
    button->OnClick().ClearPersistent();
    button->OnClick().RemoveAllListeners();
    if (engine::Text* title = copy->GetComponentInChildren<engine::Text>(true))
        title->SetText(Translated(buttonTitle));
    return button;
}

// Adds an entry that opens the shared edit popup. The callbacks are kept in the click handler, and
// the current value is asked for at each click, so the popup shows the value of that moment and
// not the one from set-up.
engine::Button* SettingsDebugWindow::AddInputEntry(const std::string& buttonTitle, InputAction onValidate,
                                                   CurrentValueSetter currentValue) {
    engine::Button* button = AddEntry(buttonTitle);
    if (!button) return nullptr;
    button->OnClick().AddListener(
        this, [this, onValidate = std::move(onValidate), currentValue = std::move(currentValue)] {
            SetActive(customInputWindow, true);
            // An entry without a value callback starts with an empty field, which also clears the
            // text left by the previous entry.
            if (customInput) customInput->SetText(currentValue ? currentValue() : "");
            // Redirects the shared OK button to this entry; ConfirmInput calls whichever action
            // was put here last.
            _currentInputAction = onValidate;
        });
    return button;
}

// Walks from the kit to its settings manager, the settings window and then the debug window; a gap
// at any step gives null.
SettingsDebugWindow* SettingsDebugWindow::KitWindow() {
    HVManager* kit = HVManager::instance();
    SettingManager* settings = kit ? kit->settingManager() : nullptr;
    SettingsWindow* window = settings ? settings->settingsWindow.Get() : nullptr;
    SettingsDebugWindow* debug = window ? window->debugWindow.Get() : nullptr;
    if (!debug) engine::Log::Error("[Zelmark - Settings] no debug window yet; the entry is not added");
    return debug;
}

engine::Button* SettingsDebugWindow::AddInputCustomDebug(const std::string& buttonTitle,
                                                         std::function<void(const std::string&)> onValidate,
                                                         CurrentValueSetter currentValue) {
    SettingsDebugWindow* debug = KitWindow();
    if (!debug) return nullptr;
    // Wraps a callback that returns nothing into one that reports success, so the popup closes
    // whatever text was entered. An empty callback is tolerated and the popup still closes.
    InputAction action = [onValidate = std::move(onValidate)](const std::string& text) {
        if (onValidate) onValidate(text);
        return true;
    };
    return debug->AddInputEntry(buttonTitle, std::move(action), std::move(currentValue));
}

engine::Button* SettingsDebugWindow::AddDirectCustomDebug(const std::string& buttonTitle,
                                                          std::function<void()> onClick) {
    SettingsDebugWindow* debug = KitWindow();
    if (!debug) return nullptr;
    engine::Button* button = debug->AddEntry(buttonTitle);
    // The debug window is the listener's owner, since this static function has no object of its
    // own. Without a callback the entry is still added but does nothing when clicked.
    if (button && onClick) button->OnClick().AddListener(debug, std::move(onClick));
    return button;
}

} // namespace Holvane::Zelmark
