/*
 * Adds one record per call, in call order, stamped with the game time of the call. Preset records
 * carry zeros for amplitude, frequency and duration.
 */
#include "engine/services/haptics/RecordingHaptics.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void RecordingHaptics::Play(HapticPreset preset) { _fired.push_back({preset, 0, 0, 0, Time::GameTimeD()}); }

void RecordingHaptics::PlayConstant(float amplitude, float frequency, float duration) {
    _fired.push_back({std::nullopt, amplitude, frequency, duration, Time::GameTimeD()});
}

int RecordingHaptics::CountOf(HapticPreset preset) const {
    // An empty optional never equals a preset, so constant patterns are not counted.
    return static_cast<int>(
        std::count_if(_fired.begin(), _fired.end(), [&](auto& r) { return r.preset == preset; }));
}

} // namespace engine
