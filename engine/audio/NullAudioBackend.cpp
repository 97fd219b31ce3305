/*
 * Simulates playback with a clock for each voice. Start records the clip's length, Tick moves
 * unpaused voices forward and erases those that reach their end, and calls that name a voice look
 * it up by id. A voice stays in the map exactly as long as it is active, so an id that has gone is
 * ignored or reported as inactive.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId NullAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const AudioVoiceParams& params) {
    if (!clip) return 0;
    // Skips 0 when the counter wraps, as 0 means no voice.
    if (++_next == 0) ++_next;
    _voices[_next] = Voice{clip->Length(), 0.0f, false, params};
    return _next;
}

void NullAudioBackend::Update(VoiceId voice, const AudioVoiceParams& params) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.params = params;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.paused = paused;
}

void NullAudioBackend::Stop(VoiceId voice) { _voices.erase(voice); }

bool NullAudioBackend::IsActive(VoiceId voice) const { return _voices.contains(voice); }

void NullAudioBackend::SetListener(const glm::vec3& position, const glm::vec3&, const glm::vec3&) {
    _listener = position;
}

void NullAudioBackend::Tick(float realDelta) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        // Position counts clip seconds: 0.5 real seconds at pitch 2 add 1.
        if (!v.paused) v.position += realDelta * std::max(v.params.pitch, 0.0f);
        // A looping clip 2 seconds long at 2.5 wraps to 0.5. The length check keeps fmod from a
        // zero divisor, which would give NaN.
        if (v.params.loop && v.length > 0.0f) v.position = std::fmod(v.position, v.length);
        if (!v.params.loop && v.position >= v.length)
            it = _voices.erase(it);
        else
            ++it;
    }
}

void NullAudioBackend::StopAll() { _voices.clear(); }

float NullAudioBackend::PlayPosition(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? 0.0f : it->second.position;
}

size_t NullAudioBackend::PausedVoiceCount() const {
    return static_cast<size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](auto& v) { return v.second.paused; }));
}

std::vector<AudioVoiceParams> NullAudioBackend::ActiveVoices() const {
    std::vector<AudioVoiceParams> out;
    for (auto& [id, voice] : _voices)
        out.push_back(voice.params);
    return out;
}

} // namespace engine
