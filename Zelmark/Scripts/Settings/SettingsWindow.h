#pragma once
// The kit's settings window: close and data-privacy buttons, the vibration switch, the
// effects and music switches with their volume sliders, the language list and the version
// label, whose double tap opens the debug window.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
class Toggle;
class Transform;
class UiImage;
} // namespace engine

namespace Holvane::Zelmark {

class HVManager;
class LangSelector;
class SettingsDebugWindow;

class SettingsWindow : public engine::Behaviour {
public:
    static constexpr float DOUBLE_TAP_DELAY = 0.3f;

    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bCloseBlackBG;
    engine::Ref<engine::Button> bDataPrivacy;
    engine::Ref<engine::GameObject> buttonsParent;
    engine::Ref<engine::GameObject> panelBts;
    engine::Ref<engine::GameObject> soundEffectsParent;
    engine::Ref<engine::Toggle> bSoundEffect;
    engine::Ref<engine::Slider> sSoundEffect;
    engine::Ref<engine::GameObject> soundMusicParent;
    engine::Ref<engine::Toggle> bSoundMusic;
    engine::Ref<engine::Slider> sSoundMusic;
    engine::Ref<engine::Toggle> bVibration;
    engine::Ref<engine::Button> bLang;
    engine::Ref<engine::UiImage> iLang;
    engine::Ref<engine::Transform> langsContent;
    // The first entry is the model of every other.
    std::vector<engine::Ref<LangSelector>> langSelectors;
    engine::Ref<engine::Text> tVersion;
    engine::Ref<engine::Button> bVersion;
    engine::Ref<SettingsDebugWindow> debugWindow;
    engine::Ref<HVManager> hvManager;

    // Main panel on, language list off.
    void Show();
    // Wires every control; the controls show the saved values and opening stores nothing.
    virtual void Init();

    void Awake() override;

private:
    static const bool _reflected;

    void FitScreen();
    void SetUpLanguages();
    void SetUpVibration();
    void SetUpSounds();
    void SetUpVersion();
    void OnVersionTap();
    void ShowMainPanel();

    float _versionLastClick = 0.0f;
};

} // namespace Holvane::Zelmark
