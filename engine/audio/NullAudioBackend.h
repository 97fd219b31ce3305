#pragma once
// No device: voices only keep their play position, advanced in real time, so a source
// knows when a sound has ended exactly as it would with a device.
#include "engine/audio/IAudioBackend.h"

#include <map>
#include <vector>

namespace engine {

class NullAudioBackend : public IAudioBackend {
public:
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const AudioVoiceParams& params) override;
    void Update(VoiceId voice, const AudioVoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsActive(VoiceId voice) const override;
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
    void Tick(float realDelta) override;
    void StopAll() override;

    size_t ActiveVoiceCount() const { return _voices.size(); }
    size_t PausedVoiceCount() const;
    // Seconds of the clip played so far; 0 for a voice that is gone.
    float PlayPosition(VoiceId voice) const;
    // What each live voice was last told, in start order.
    std::vector<AudioVoiceParams> ActiveVoices() const;
    glm::vec3 ListenerPosition() const { return _listener; }

private:
    struct Voice {
        float length;
        float position = 0.0f;
        bool paused = false;
        AudioVoiceParams params;
    };
    std::map<VoiceId, Voice> _voices;
    VoiceId _next = 0;
    glm::vec3 _listener{0.0f};
};

} // namespace engine
