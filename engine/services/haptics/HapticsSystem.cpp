/*
 * Keeps the pointer to the haptics device in use, which is never null: at the start, and again
 * after null is set, it points to a silent device whose methods do nothing. Callers can therefore
 * use Current without a check. Preset names are spelled like their enumerators.
 */
#include "engine/services/haptics/HapticsSystem.h"

namespace engine {

namespace {

class SilentHaptics final : public IHaptics {
public:
    void Play(HapticPreset) override {}
    void PlayConstant(float, float, float) override {}
};

SilentHaptics silent;
IHaptics* current = &silent;

} // namespace

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    case HapticPreset::RigidImpact:
        return "RigidImpact";
    case HapticPreset::SoftImpact:
        return "SoftImpact";
    }
    // For a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

IHaptics& HapticsSystem::Current() { return *current; }
void HapticsSystem::SetCurrent(IHaptics* haptics) { current = haptics ? haptics : &silent; }

} // namespace engine
