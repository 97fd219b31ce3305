/*
 * Logs the clip name, parameters and game time of each start that has a clip, then passes the
 * start on to the null backend, whose voice id the caller receives.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

VoiceId RecordingAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const AudioVoiceParams& params) {
    // Must come before the return, which moves clip away.
    if (clip)
        _plays.push_back({clip->Name(), params.volume, params.gain, params.pitch, params.loop, params.oneShot,
                          params.spatial, Time::GameTimeD()});
    return NullAudioBackend::Start(std::move(clip), params);
}

int RecordingAudioBackend::CountOf(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(_plays.begin(), _plays.end(), [&](auto& p) { return p.clip == clip; }));
}

} // namespace engine
