#pragma once
// Plays clips from a scene object: one main voice (Play, with looping) and any number of
// overlapping one-shots. A spatial source fades with its distance to the listener.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRolloffCurve.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource final : public Behaviour {
public:
    enum class RolloffMode { Logarithmic, Linear, Custom };
    // The oldest one-shot gives way beyond this many on one source.
    static constexpr size_t MAX_ONE_SHOTS = 32;

    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // Another clip stops the main voice; one-shots carry on.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);

    // 0: heard alike everywhere (2D); 1: fully placed in the world (3D).
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance);
    RolloffMode Rolloff() const { return _rolloff; }
    void SetRolloff(RolloffMode mode) { _rolloff = mode; }
    const AudioRolloffCurve& RolloffCurve() const { return _rolloffCurve; }
    void SetRolloffCurve(AudioRolloffCurve curve) { _rolloffCurve = std::move(curve); }
    // The volume factor at `distance` from the listener, spatial blend included.
    float Attenuation(float distance) const;

    // Restarts the clip from its beginning, unpausing the source.
    void Play();
    // Plays `clip` once at volume times `volumeScale`, over whatever the source already plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Pause and UnPause hold and resume every voice of the source; Stop ends them.
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }
    int OneShotCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The application going to the background holds every voice; coming back resumes them.
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    AudioVoiceParams Params(float volumeScale, bool oneShot) const;
    // Drops voices that have ended and follows the listener's distance (once a frame).
    void Refresh();
    void PushParams();
    void HoldVoices(bool held);

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    float _spatialBlend = 0.0f;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    RolloffMode _rolloff = RolloffMode::Logarithmic;
    AudioRolloffCurve _rolloffCurve;

    VoiceId _main = 0;
    std::vector<OneShot> _oneShots;
    bool _paused = false;
    bool _appPaused = false;
    bool _registered = false;
};

} // namespace engine
