#pragma once
// Lists every pattern fired, with the game time it fired at; for tests.
#include "engine/services/haptics/IHaptics.h"

#include <optional>
#include <vector>

namespace engine {

struct HapticRecord {
    std::optional<HapticPreset> preset; // none: the constant pattern
    float amplitude;
    float frequency;
    float duration;
    double gameTime;
};

class RecordingHaptics final : public IHaptics {
public:
    void Play(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;

    const std::vector<HapticRecord>& Fired() const { return _fired; }
    int CountOf(HapticPreset preset) const;
    void Clear() { _fired.clear(); }

private:
    std::vector<HapticRecord> _fired;
};

} // namespace engine
