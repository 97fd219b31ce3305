/*
 * Each public request ends in DoVibrationCheck, which tests the switches and the repeat guard
 * before DoVibration reaches the haptics service. Presets get there through Preset, which builds
 * their guard key, while CustomVibration passes its key unchanged. The guard times in _vibrations
 * are the state the requests share.
 */
#include "Zelmark/Scripts/VibrationManager.h"

#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/services/haptics/HapticsSystem.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<VibrationManager>("VibrationManager").Base<BaseManager>().Order(-15);

// Float game time drifts by a few ulps over a run; a request at the guard's end is let through.
constexpr double GUARD_SLACK = 1e-6;

} // namespace

void VibrationManager::Awake() { RegisterSlot(this); }

void VibrationManager::Selection(float delta, const std::string& key) {
    Preset(engine::HapticPreset::Selection, delta, key);
}
void VibrationManager::Success(float delta, const std::string& key) {
    Preset(engine::HapticPreset::Success, delta, key);
}
void VibrationManager::Warning(float delta, const std::string& key) {
    Preset(engine::HapticPreset::Warning, delta, key);
}
void VibrationManager::Failure(float delta, const std::string& key) {
    Preset(engine::HapticPreset::Failure, delta, key);
}
void VibrationManager::LightImpact(float delta, const std::string& key) {
    Preset(engine::HapticPreset::LightImpact, delta, key);
}
void VibrationManager::MediumImpact(float delta, const std::string& key) {
    Preset(engine::HapticPreset::MediumImpact, delta, key);
}
void VibrationManager::HeavyImpact(float delta, const std::string& key) {
    Preset(engine::HapticPreset::HeavyImpact, delta, key);
}
void VibrationManager::RigidImpact(float delta, const std::string& key) {
    Preset(engine::HapticPreset::RigidImpact, delta, key);
}
void VibrationManager::SoftImpact(float delta, const std::string& key) {
    Preset(engine::HapticPreset::SoftImpact, delta, key);
}

void VibrationManager::CustomVibration(float amplitude, float frequency, float duration, float delta,
                                       const std::string& key) {
    // An empty pattern selects the constant vibration. Calls that leave the key at its default
    // share one guard, whatever their amplitude, frequency or duration.
    DoVibrationCheck(std::nullopt, delta, key, amplitude, frequency, duration);
}

// The limits themselves fall to the lower band: exactly 0.66f is medium and exactly 0.33f is
// light. Each band guards under its own preset, so a medium impact does not hold back a heavy one
// that follows at once.
void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
    if (impact > 0.66f)
        HeavyImpact(delta, key);
    else if (impact > 0.33f)
        MediumImpact(delta, key);
    else
        LightImpact(delta, key);
}

void VibrationManager::Preset(engine::HapticPreset preset, float delta, const std::string& key) {
    // The preset's name in the key lets different presets with the same caller key run side by
    // side. The zeros are unused, because a set pattern takes the preset branch.
    DoVibrationCheck(preset, delta, std::string(engine::HapticPresetName(preset)) + "-" + key, 0, 0, 0);
}

void VibrationManager::DoVibrationCheck(Pattern pattern, float delta, const std::string& guardKey,
                                        float amplitude, float frequency, float duration) {
    HVManager* kit = HVManager::instance();
    HVDataManager* data = kit ? kit->dataManager() : nullptr;
    // Leaving here records no guard time, so a request refused by a switch does not delay the
    // first one after it is turned on.
    if (!kit || !kit->hvConfig || !kit->hvConfig->Vibration || !data || !data->GetVibration()) return;
    const double now = engine::Time::GameTimeD();
    // With a delta of 0.03, a play at 1.00 stores 1.03: a request at 1.02 is dropped and one at
    // 1.03 plays. Dropped requests leave the stored time alone, so steady calls cannot extend the
    // silence.
    if (auto it = _vibrations.find(guardKey); it != _vibrations.end() && now + GUARD_SLACK < it->second)
        return;
    _vibrations[guardKey] = now + delta;
    DoVibration(pattern, amplitude, frequency, duration);
}

void VibrationManager::DoVibration(Pattern pattern, float amplitude, float frequency, float duration) {
    engine::IHaptics& haptics = engine::HapticsSystem::Current();
    if (pattern)
        haptics.Play(*pattern);
    else
        haptics.PlayConstant(amplitude, frequency, duration);
}

} // namespace Holvane::Zelmark
