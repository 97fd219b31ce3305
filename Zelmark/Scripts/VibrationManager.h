#pragma once
// Haptic feedback: the nine presets and a constant pattern, each behind a repeat guard per
// key on game time, and only while both the configuration and the player allow it.
#include "Zelmark/Scripts/BaseManager.h"

#include "engine/services/haptics/IHaptics.h"

#include <map>
#include <optional>
#include <string>

namespace Holvane::Zelmark {

class VibrationManager : public BaseManager {
public:
    static constexpr float DEFAULT_DELTA = 0.03f;

    // Each guards under its preset's name, a hyphen and the key.
    void Selection(float delta = DEFAULT_DELTA, const std::string& key = "");
    void Success(float delta = DEFAULT_DELTA, const std::string& key = "");
    void Warning(float delta = DEFAULT_DELTA, const std::string& key = "");
    void Failure(float delta = DEFAULT_DELTA, const std::string& key = "");
    void LightImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
    void MediumImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
    void HeavyImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
    void RigidImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
    void SoftImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
    // Guards under the key itself. Duration in seconds.
    void CustomVibration(float amplitude, float frequency, float duration, float delta = DEFAULT_DELTA,
                         const std::string& key = "");
    // Above 0.66 heavy, above 0.33 medium, otherwise light.
    void SmartImpact(float impact, float delta = DEFAULT_DELTA, const std::string& key = "");

protected:
    void Awake() override;

private:
    // No preset: the constant pattern.
    using Pattern = std::optional<engine::HapticPreset>;
    void Preset(engine::HapticPreset preset, float delta, const std::string& key);
    void DoVibrationCheck(Pattern pattern, float delta, const std::string& guardKey, float amplitude,
                          float frequency, float duration);
    void DoVibration(Pattern pattern, float amplitude, float frequency, float duration);

    // Per guard key, the game time before which it stays still.
    std::map<std::string, double> _vibrations;
};

} // namespace Holvane::Zelmark
