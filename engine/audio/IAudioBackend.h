#pragma once
// What sits under the audio sources: a device (OpenAL), the silent null backend, or the
// recording one used by tests. Main thread only.
#include "engine/audio/AudioClip.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace engine {

using VoiceId = uint32_t; // 0: no voice

struct AudioVoiceParams {
    float volume = 1.0f; // what the source asked for
    float gain = 1.0f;   // volume after distance roll-off: what is heard
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool spatial = false;
    glm::vec3 position{0.0f}; // world position of a spatial voice
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // 0 when the voice could not start.
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const AudioVoiceParams& params) = 0;
    virtual void Update(VoiceId voice, const AudioVoiceParams& params) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Playing or paused; false once a voice that does not loop has run out.
    virtual bool IsActive(VoiceId voice) const = 0;
    virtual void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
    // Once a frame with the real seconds that passed.
    virtual void Tick(float realDelta) = 0;
    virtual void StopAll() = 0;
};

} // namespace engine
