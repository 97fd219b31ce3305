/*
 * Records are appended in start order and stay until Clear, so Plays and CountOf cover what was
 * started since then.
 */
#pragma once
// The null backend that also lists every sound started, for tests.
#include "engine/audio/NullAudioBackend.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioPlayRecord {
    std::string clip;
    float volume;
    float gain;
    float pitch;
    bool loop;
    bool oneShot;
    bool spatial;
    double gameTime;
};

class RecordingAudioBackend final : public NullAudioBackend {
public:
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const AudioVoiceParams& params) override;

    // Refers to the live list: a later Start may reallocate it and Clear empties it.
    const std::vector<AudioPlayRecord>& Plays() const { return _plays; }
    int CountOf(std::string_view clip) const;
    void Clear() { _plays.clear(); }

private:
    std::vector<AudioPlayRecord> _plays;
};

} // namespace engine
