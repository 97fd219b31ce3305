#pragma once
// What the settings windows ask of the advertising and A/B managers. Each
// call reaches the manager when the kit has one and otherwise answers a neutral value,
// so the windows work on a kit that carries only some of its managers.
#include <string>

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
};

} // namespace Holvane::Zelmark
