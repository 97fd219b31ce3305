/*
 * Turns play requests and settings into voices on the current audio backend, held here only as
 * ids. Play owns one main voice and PlayOneShot appends to a list; both take their settings from
 * Params, which works out the gain from the listener's distance. Setters for volume, pitch and
 * loop push fresh parameters to live voices at once, while the per-frame Refresh forgets ended
 * voices and pushes again for sources with some spatial blend. The source's own pause and the
 * application's pause are separate flags, and enabling registers the source for Refresh until it
 * is disabled or destroyed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const auto regMode = ReflectEnum<AudioSource::RolloffMode>("RolloffMode")
                         .Value("Logarithmic", AudioSource::RolloffMode::Logarithmic)
                         .Value("Linear", AudioSource::RolloffMode::Linear)
                         .Value("Custom", AudioSource::RolloffMode::Custom);
const auto reg = Reflect<AudioSource>("AudioSource")
                     .Base<Behaviour>()
                     .Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
                     .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
                     .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
                     .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
                     .Property("spatialBlend", &AudioSource::SpatialBlend, &AudioSource::SetSpatialBlend)
                     .Property("minDistance", &AudioSource::MinDistance, &AudioSource::SetMinDistance)
                     .Property("maxDistance", &AudioSource::MaxDistance, &AudioSource::SetMaxDistance)
                     .Property("rolloffMode", &AudioSource::Rolloff, &AudioSource::SetRolloff)
                     .Property("rolloffCurve", &AudioSource::RolloffCurve, &AudioSource::SetRolloffCurve)
                     .Method("Play", &AudioSource::Play)
                     .Method("Stop", &AudioSource::Stop)
                     .Method("Pause", &AudioSource::Pause)
                     .Method("UnPause", &AudioSource::UnPause);

// Runs before the clamps, since std::clamp hands a NaN straight through. Infinity takes the
// fallback too, so an infinite volume becomes 1 and an infinite blend 0.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

AudioSource::~AudioSource() {
    // A runtime reset frees objects without their disable step; the voices must still end.
    Stop();
    if (_registered) AudioSystem::Remove(this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip) return;
    if (_main) AudioSystem::Backend().Stop(_main);
    _main = 0;
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(Finite(volume, 1.0f), 0.0f, 1.0f);
    PushParams();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::clamp(Finite(pitch, 1.0f), 0.0f, 3.0f);
    PushParams();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    PushParams();
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::clamp(Finite(blend, 0.0f), 0.0f, 1.0f);
}
void AudioSource::SetMinDistance(float distance) { _minDistance = std::max(Finite(distance, 1.0f), 0.0f); }
// The floor of 0.01 keeps the Custom case in Attenuation from dividing by zero.
void AudioSource::SetMaxDistance(float distance) { _maxDistance = std::max(Finite(distance, 500.0f), 0.01f); }

float AudioSource::Attenuation(float distance) const {
    float d = std::max(distance, 0.0f);
    float heard = 1.0f;
    switch (_rolloff) {
    case RolloffMode::Logarithmic:
        // Falls as minimum over distance and stops falling at the maximum: with 1 and 500,
        // distance 4 gives 0.25 and anything from 500 on gives 0.002. The inner max keeps the
        // factor from rising above 1 when the maximum is set below the minimum.
        heard = d <= _minDistance ? 1.0f : _minDistance / std::min(d, std::max(_maxDistance, _minDistance));
        break;
    case RolloffMode::Linear:
        // Testing the maximum first means the division below is reached only when d lies between
        // the two distances, so its divisor is positive.
        if (d >= _maxDistance)
            heard = 0.0f;
        else if (d > _minDistance)
            heard = 1.0f - (d - _minDistance) / (_maxDistance - _minDistance);
        break;
    case RolloffMode::Custom:
        heard = _rolloffCurve.Evaluate(d / _maxDistance);
        break;
    }
    // The 2D share is heard in full and only the 3D share fades: blend 0.5 with heard 0.25 gives
    // 0.5 + 0.125 = 0.625.
    return (1.0f - _spatialBlend) + _spatialBlend * heard;
}

AudioVoiceParams AudioSource::Params(float volumeScale, bool oneShot) const {
    AudioVoiceParams p;
    p.volume = _volume * volumeScale;
    p.pitch = _pitch;
    p.loop = !oneShot && _loop;
    p.oneShot = oneShot;
    p.spatial = _spatialBlend >= 0.5f;
    p.position = GetTransform()->Position();
    p.gain = p.volume;
    if (_spatialBlend > 0.0f)
        p.gain *= Attenuation(glm::length(p.position - AudioSystem::ListenerPosition()));
    return p;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("[Audio] cannot play the disabled source " + Name());
        return;
    }
    if (!_clip) {
        Log::Warning("[Audio] no clip to play on " + Name());
        return;
    }
    IAudioBackend& backend = AudioSystem::Backend();
    if (_main) backend.Stop(_main);
    // Clearing _paused alone would leave earlier one-shots held on the backend, so they are
    // resumed as well.
    if (_paused)
        for (auto& shot : _oneShots)
            backend.SetPaused(shot.voice, false);
    _paused = false;
    _main = backend.Start(_clip, Params(1.0f, false));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("[Audio] cannot play the disabled source " + Name());
        return;
    }
    if (!clip) {
        Log::Warning("[Audio] no clip to play on " + Name());
        return;
    }
    IAudioBackend& backend = AudioSystem::Backend();
    float scale = std::max(Finite(volumeScale, 1.0f), 0.0f);
    // The list is in start order, so the front is the oldest: with 32 entries, the next shot ends
    // the first one.
    if (_oneShots.size() >= MAX_ONE_SHOTS) {
        backend.Stop(_oneShots.front().voice);
        _oneShots.erase(_oneShots.begin());
    }
    VoiceId voice = backend.Start(std::move(clip), Params(scale, true));
    if (!voice) return;
    // Start begins playing at once, so a shot fired during either pause is held straight
    // afterwards.
    if (_paused || _appPaused) backend.SetPaused(voice, true);
    _oneShots.push_back({voice, scale});
}

void AudioSource::Pause() {
    _paused = true;
    HoldVoices(true);
}

void AudioSource::UnPause() {
    _paused = false;
    // Lifting the source's own pause leaves the voices held while the application is still paused.
    HoldVoices(_appPaused);
}

void AudioSource::OnApplicationPause(bool paused) {
    _appPaused = paused;
    HoldVoices(_paused || _appPaused);
}

void AudioSource::HoldVoices(bool held) {
    IAudioBackend& backend = AudioSystem::Backend();
    if (_main) backend.SetPaused(_main, held);
    for (auto& shot : _oneShots)
        backend.SetPaused(shot.voice, held);
}

void AudioSource::Stop() {
    IAudioBackend& backend = AudioSystem::Backend();
    if (_main) backend.Stop(_main);
    for (auto& shot : _oneShots)
        backend.Stop(shot.voice);
    // Forgetting the ids leaves a repeated Stop with no voices to end, which matters because
    // OnDisable, OnDestroy and the destructor each call it.
    _main = 0;
    _oneShots.clear();
    _paused = false;
}

bool AudioSource::IsPlaying() const {
    if (_paused) return false;
    const IAudioBackend& backend = AudioSystem::Backend();
    if (_main && backend.IsActive(_main)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&](auto& s) { return backend.IsActive(s.voice); });
}

int AudioSource::OneShotCount() const {
    const IAudioBackend& backend = AudioSystem::Backend();
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(),
                                          [&](auto& s) { return backend.IsActive(s.voice); }));
}

void AudioSource::OnEnable() {
    if (!_registered) AudioSystem::Add(this);
    _registered = true;
}

void AudioSource::OnDisable() {
    Stop();
    if (_registered) AudioSystem::Remove(this);
    _registered = false;
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Refresh() {
    const IAudioBackend& backend = AudioSystem::Backend();
    // Ended voices are dropped first, so PushParams spends nothing on them. A fully 2D source
    // needs no push each frame because its gain does not depend on distance.
    if (_main && !backend.IsActive(_main)) _main = 0;
    std::erase_if(_oneShots, [&](auto& s) { return !backend.IsActive(s.voice); });
    if (_spatialBlend > 0.0f) PushParams();
}

void AudioSource::PushParams() {
    if (!_main && _oneShots.empty()) return;
    IAudioBackend& backend = AudioSystem::Backend();
    if (_main) backend.Update(_main, Params(1.0f, false));
    // Each shot keeps its own scale, so a later volume change preserves their relative loudness.
    for (auto& shot : _oneShots)
        backend.Update(shot.voice, Params(shot.volumeScale, true));
}

} // namespace engine
