#pragma once
// Sound through OpenAL Soft on the default device. Distance fading is done by the sources,
// so the device only pans; clips are uploaded once and kept while any voice uses them.
#include "engine/audio/IAudioBackend.h"

#include <map>
#include <memory>

namespace engine {

class OpenALAudioBackend final : public IAudioBackend {
public:
    // Null, with a log line, when no device or context could be opened.
    static std::unique_ptr<OpenALAudioBackend> Open();
    ~OpenALAudioBackend() override;

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const AudioVoiceParams& params) override;
    void Update(VoiceId voice, const AudioVoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsActive(VoiceId voice) const override;
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
    void Tick(float realDelta) override;
    void StopAll() override;

    const char* DeviceName() const;

private:
    struct Device;
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id;
    };
    struct Voice {
        unsigned source;
        std::shared_ptr<const AudioClip> clip;
    };
    explicit OpenALAudioBackend(std::unique_ptr<Device> device);
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Apply(unsigned source, const AudioVoiceParams& params);
    void Release(std::map<VoiceId, Voice>::iterator it);

    std::unique_ptr<Device> _device;
    std::map<uint64_t, Buffer> _buffers;
    std::map<VoiceId, Voice> _voices;
    VoiceId _next = 0;
};

} // namespace engine
