#pragma once
// The hidden debug window: a code popup on its first use, then the cheats (mediation
// debugger, a forced A/B sample that restarts the install, the interstitial interval, the
// time scale) and the entries other code adds.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Transform;
} // namespace engine

namespace Holvane::Zelmark {

class SettingsDebugWindow : public engine::Behaviour {
public:
    using CurrentValueSetter = std::function<std::string()>;

    engine::Ref<engine::GameObject> pwdPopup;
    engine::Ref<engine::InputField> pwdInput;
    engine::Ref<engine::Button> bPwdCancel, bPwdOk;
    engine::Ref<engine::GameObject> cheatsWindow;
    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> pfDebugButton;
    engine::Ref<engine::Transform> cheatsContent;
    engine::Ref<engine::Button> bMaxDebugger;
    engine::Ref<engine::Button> bChooseAB;
    engine::Ref<engine::GameObject> abInputWindow;
    engine::Ref<engine::Dropdown> abDropdown;
    engine::Ref<engine::Button> bAbCancel, bAbOk;
    engine::Ref<engine::GameObject> customInputWindow;
    engine::Ref<engine::InputField> customInput;
    engine::Ref<engine::Button> bInputCancel, bInputOk;

    // Once, from the settings window's set-up.
    void Init();

    // On the kit's debug window; null (logged) before the settings manager has made it.
    static engine::Button* AddInputCustomDebug(const std::string& buttonTitle,
                                               std::function<void(const std::string&)> onValidate,
                                               CurrentValueSetter currentValue = {});
    static engine::Button* AddDirectCustomDebug(const std::string& buttonTitle,
                                                std::function<void()> onClick);

    // Decimal text with '.' or ','; nullopt for anything else.
    static std::optional<float> ParseNumber(const std::string& text);

    void OnEnable() override;

private:
    static const bool _reflected;
    // False keeps the edit popup open.
    using InputAction = std::function<bool(const std::string&)>;

    static SettingsDebugWindow* KitWindow();
    engine::Button* AddEntry(const std::string& buttonTitle);
    engine::Button* AddInputEntry(const std::string& buttonTitle, InputAction onValidate,
                                  CurrentValueSetter currentValue);
    void CheckCode();
    void SetUpAbChooser();
    void ConfirmAbChoice();
    void ConfirmInput();

    InputAction _currentInputAction;
};

} // namespace Holvane::Zelmark
