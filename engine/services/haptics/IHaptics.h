#pragma once
// Haptic feedback: the nine presets of the phone's haptics library and a constant pattern.
namespace engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

const char* HapticPresetName(HapticPreset preset);

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPreset preset) = 0;
    // amplitude and frequency in 0..1, duration in seconds.
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
};

} // namespace engine
