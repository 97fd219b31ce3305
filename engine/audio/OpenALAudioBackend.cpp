/*
 * Plays voices as OpenAL sources on buffers cached by clip serial. Start uploads the clip if it
 * has no buffer yet, creates a source, applies the parameters and plays it; Tick later releases
 * finished sources, then the buffers of clips nobody holds any more. A voice holds its clip
 * strongly and a buffer entry only weakly, so a buffer lasts as long as its voices without keeping
 * the clip in memory. The OpenAL calls need the context made current by Open, so voices and
 * buffers are freed before the device.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace engine {

namespace {

// Our frame is left-handed (+Z forward); OpenAL's is right-handed.
void ToAL(const glm::vec3& v, ALfloat* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

} // namespace

struct OpenALAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool warnedNoVoice = false;

    ~Device() {
        // A context should not be destroyed while current, and a device can be closed only once
        // its contexts are gone, hence this order. Open's failure paths also end here, so either
        // handle may be null.
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open() {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        Log::Warning("[Audio] no audio device; sound is off");
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        Log::Warning("[Audio] the audio device gave no context; sound is off");
        return nullptr;
    }
    // The gain sent by the sources already includes distance; OpenAL's default model would fade it
    // a second time.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(device)));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Device> device) : _device(std::move(device)) {
    Log::Info(std::string("[Audio] playing on ") + DeviceName());
}

OpenALAudioBackend::~OpenALAudioBackend() {
    StopAll();
    for (auto& [serial, buffer] : _buffers)
        alDeleteBuffers(1, &buffer.id);
    _buffers.clear();
}

const char* OpenALAudioBackend::DeviceName() const {
    const ALCchar* name = alcGetString(_device->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "an unnamed device";
}

unsigned OpenALAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = _buffers.find(clip->Serial()); it != _buffers.end()) return it->second.id;
    // Clears an error left by earlier calls, so that the check below reports only this upload.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    const auto& samples = clip->Samples();
    alBufferData(id, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("[Audio] the device refused the clip " + clip->Name());
        if (id) alDeleteBuffers(1, &id);
        return 0;
    }
    // OpenAL has copied the samples, so the entry needs only a weak reference to the clip.
    _buffers[clip->Serial()] = Buffer{clip, id};
    return id;
}

void OpenALAudioBackend::Apply(unsigned source, const AudioVoiceParams& params) {
    alSourcef(source, AL_GAIN, std::max(params.gain, 0.0f));
    // OpenAL rejects a pitch of 0; the slowest it takes stands in for a held sound.
    alSourcef(source, AL_PITCH, std::max(params.pitch, 0.001f));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    ALfloat at[3] = {0, 0, 0};
    if (params.spatial) ToAL(params.position, at);
    // A voice that is not spatial sits at the origin relative to the listener, so it stays centred
    // wherever the listener goes.
    alSourcei(source, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(source, AL_POSITION, at);
}

VoiceId OpenALAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const AudioVoiceParams& params) {
    if (!clip) return 0;
    ALuint buffer = BufferFor(clip);
    if (!buffer) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!_device->warnedNoVoice) Log::Warning("[Audio] the device has no free voice; sounds are dropped");
        _device->warnedNoVoice = true;
        return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Set before playing, so the voice does not begin with OpenAL's defaults.
    Apply(source, params);
    alSourcePlay(source);
    if (++_next == 0) ++_next;
    _voices[_next] = Voice{source, std::move(clip)};
    return _next;
}

void OpenALAudioBackend::Update(VoiceId voice, const AudioVoiceParams& params) {
    if (auto it = _voices.find(voice); it != _voices.end()) Apply(it->second.source, params);
}

void OpenALAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(it->second.source);
    // alSourcePlay on a source already playing restarts it from the beginning, and on a finished
    // one replays it, so only a paused source is resumed.
    if (!paused && state == AL_PAUSED) alSourcePlay(it->second.source);
}

void OpenALAudioBackend::Release(std::map<VoiceId, Voice>::iterator it) {
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
    _voices.erase(it);
}

void OpenALAudioBackend::Stop(VoiceId voice) {
    if (auto it = _voices.find(voice); it != _voices.end()) Release(it);
}

bool OpenALAudioBackend::IsActive(VoiceId voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenALAudioBackend::SetListener(const glm::vec3& position, const glm::vec3& forward,
                                     const glm::vec3& up) {
    ALfloat at[3], orientation[6];
    ToAL(position, at);
    ToAL(forward, orientation);
    // OpenAL takes forward, then up, in one array of six. Flipping z turns our +Z forward into -Z,
    // its default facing.
    ToAL(up, orientation + 3);
    alListenerfv(AL_POSITION, at);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::Tick(float) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        // Release erases the entry and so invalidates its iterator; the successor has to be taken
        // beforehand.
        auto next = std::next(it);
        if (!IsActive(it->first)) Release(it);
        it = next;
    }
    // Runs after the voices, since releasing the last voice of a clip can expire it and free its
    // buffer in the same tick.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenALAudioBackend::StopAll() {
    while (!_voices.empty())
        Release(_voices.begin());
}

} // namespace engine
