#pragma once
// What the settings windows ask of the advertising, A/B and localisation managers. Each
// call reaches the manager when the kit has one and otherwise answers a neutral value,
// so the windows work on a kit that carries only some of its managers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class UiSprite;
} // namespace engine

namespace Holvane::Zelmark {

class SettingsKitLinks {
public:
    static void DisplayGDPR();
    static void OpenMediationDebugger();
    // Negative while no override is set.
    static float InterstitialDelayOverride();
    static void SetInterstitialDelayOverride(float delay);

    // The install's sample (drawn on its first read); empty without one.
    static std::string PlayerSample();
    static std::string ConvertSample(const std::string& sample);

    // The codes of the loaded translation tables, in table order.
    static std::vector<std::string> LoadedLanguages();
    static std::shared_ptr<const engine::UiSprite> CurrentFlag();
    // A language entry (a button showing a flag) under `parent`: the model the window copies.
    static engine::GameObject* CreateLangEntry(engine::GameObject* parent);
    // Sets up the language entry on `entry` for `code`; false when it carries none.
    static bool InitLangEntry(engine::GameObject* entry, const std::string& code,
                              std::function<void()> onChoose);
};

} // namespace Holvane::Zelmark
