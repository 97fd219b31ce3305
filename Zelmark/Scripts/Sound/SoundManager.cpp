/*
 * Plays sound effects and one looping music track, and reads and writes the player's sound
 * settings. An effect play passes the setting checks, finds its clip by name, then reuses or
 * creates the pooled element for its id, which is the sound name followed by the caller's key.
 * Music runs through a single source created on the first permitted play. Switches and volumes
 * live in the data manager, not here, so each check reads the current values. Awake has to run
 * before a clip can be found, since it creates the holder of both clip tables.
 */
#include "Zelmark/Scripts/Sound/SoundManager.h"

#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Sound/SoundElement.h"
#include "Zelmark/Scripts/Sound/SoundResourcesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<SoundManager>("SoundManager")
                     .Base<BaseManager>()
                     .Order(-12)
                     .Field("pfSoundElement", &SoundManager::pfSoundElement);

// Float game time drifts by a few ulps over a run; a play at the guard's end is let through.
constexpr double GUARD_SLACK = 1e-6;

// Null while there is no kit manager or it has no configuration; CanEffects and CanMusic then
// refuse to play.
const HVConfig* Config() {
    HVManager* kit = HVManager::instance();
    return kit ? kit->hvConfig.get() : nullptr;
}

HVDataManager* Data() {
    HVManager* kit = HVManager::instance();
    return kit ? kit->dataManager() : nullptr;
}

} // namespace

void SoundManager::Awake() {
    RegisterSlot(this);
    CreateResourcesManager();
}

// The holder sits under this object. Until it exists, both clip lookups return null, which the
// play methods report as a sound not found.
void SoundManager::CreateResourcesManager() {
    engine::GameObject* holder = engine::GameObject::Create("SoundResourcesManager", GetGameObject());
    _rc = engine::Ref<SoundResourcesManager>(holder->AddComponent<SoundResourcesManager>());
}

// The shorter overloads end up here with no parent, and this one only packs its arguments for
// DoPlayEffect. A null result means that nothing was played.
engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              engine::Transform* spacialParent, float spacialMaxDistance,
                                              Looping loop, const std::string& key, float delta) {
    SoundEffectSetup setup;
    setup.delta = delta;
    setup.key = key;
    setup.volume = volume;
    setup.pitch = pitch;
    setup.loop = loop == Looping::Yes;
    setup.spacialParent = spacialParent;
    setup.spacialMaxDistance = spacialMaxDistance;
    return DoPlayEffect(soundName, setup);
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume,
                                              const std::string& key, float delta) {
    // The distance is read from a default setup so that its value stays in one place; with a null
    // parent it is never applied.
    return PlayEffect(soundName, volume, 1.0f, nullptr, SoundEffectSetup{}.spacialMaxDistance, Looping::No,
                      key, delta);
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              const std::string& key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, SoundEffectSetup{}.spacialMaxDistance, Looping::No,
                      key, delta);
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              Looping loop, const std::string& key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, SoundEffectSetup{}.spacialMaxDistance, loop, key,
                      delta);
}

// Steps run from cheap refusals to side effects: no element is created for a muted, unknown or
// guarded sound. A refusal by the settings or by the repeat guard is silent, while a missing clip
// is logged.
engine::AudioSource* SoundManager::DoPlayEffect(const std::string& soundName, const SoundEffectSetup& setup) {
    ClearDestroyedEffectObjects();
    if (!CanEffects()) return nullptr;
    auto clip = GetEffectAudioClip(soundName);
    if (!clip) {
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + soundName);
        return nullptr;
    }
    // The id picks the source, so sound "Coin" with key "A" plays on the element "CoinA", apart
    // from plain "Coin". PauseEffect, StopEffect and the other calls by id expect this joined
    // string.
    const std::string id = soundName + setup.key;
    const double now = engine::Time::GameTimeD();
    SoundElement* element = nullptr;
    if (auto it = _effects.find(id); it != _effects.end()) {
        element = it->second.Get();
        // With a delta of 0.03, a play at 2.00 sets the element's time to 2.03: a second one at
        // 2.02 returns null, one at 2.03 goes through. The refused play leaves the time as it was,
        // so repeated calls do not extend the guard.
        if (element && now + GUARD_SLACK < element->time) return nullptr;
    }
    if (!element) element = CreateElement(soundName, id);
    if (!element) return nullptr;
    // Not null here: the sweep at the top dropped entries without a source, and CreateElement
    // refuses a template that lacks one.
    engine::AudioSource* source = element->audioSource.Get();

    element->time = now + setup.delta;
    // The caller's volume is scaled by the saved one: 0.5 with a saved 0.8 gives 0.4. Volume and
    // pitch are written on each play because the source is reused and still holds those of the
    // play before.
    source->SetVolume(setup.volume * GetEffectsVolume());
    source->SetPitch(setup.pitch);
    if (setup.spacialParent) {
        // Kept for later plays of the id, with or without a parent.
        engine::GameObject* holder = source->GetGameObject();
        // Zeroing the local position puts the source exactly at its new parent.
        holder->SetParent(setup.spacialParent->GetGameObject(), false);
        holder->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
        source->SetMaxDistance(setup.spacialMaxDistance);
        source->SetSpatialBlend(1.0f);
        source->SetRolloff(engine::AudioSource::RolloffMode::Custom);
    }
    if (setup.loop) {
        // A looping play needs the clip on the source itself, and the loop flag set here is what
        // PauseEffect and UnPauseEffect test later.
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
    } else {
        source->PlayOneShot(clip);
    }
    return source;
}

// Adds the element to the table only once it is known to be usable. On failure the half-made
// instance is destroyed and no entry is left, so the next play of the id tries again.
SoundElement* SoundManager::CreateElement(const std::string& soundName, const std::string& id) {
    engine::GameObject* object = engine::Object::Instantiate(pfSoundElement, GetGameObject());
    SoundElement* element = object ? object->GetComponent<SoundElement>() : nullptr;
    if (!element || !element->audioSource) {
        engine::Log::Error("[SOUNDMANAGER] the effect template has no SoundElement with an AudioSource");
        if (object) engine::Object::Destroy(object);
        return nullptr;
    }
    object->SetName("AudioSourceEffects-" + soundName);
    // The handler holds references rather than raw pointers, as the manager may be gone before the
    // element is; it then does nothing.
    engine::Ref<SoundManager> self(this);
    engine::Ref<SoundElement> mine(element);
    element->onDestroyAction.Subscribe([self, mine, id] {
        if (!self) return;
        // A newer element may already hold the id.
        auto it = self->_effects.find(id);
        if (it != self->_effects.end() && it->second == mine) self->_effects.erase(it);
    });
    _effects[id] = mine;
    return element;
}

void SoundManager::ClearDestroyedEffectObjects() {
    // Covers entries whose element is gone as well as those whose element lost only its source.
    std::erase_if(_effects, [](const auto& entry) { return !entry.second || !entry.second->audioSource; });
}

// Says nothing on a miss, leaving each caller to decide whether that is an error.
engine::AudioSource* SoundManager::FindEffect(const std::string& id) const {
    auto it = _effects.find(id);
    if (it == _effects.end() || !it->second) return nullptr;
    return it->second->audioSource.Get();
}

void SoundManager::PauseEffect(const std::string& id) {
    // An unknown id is silent; a known one whose source is gone or plays once is reported.
    if (!_effects.contains(id)) return;
    engine::AudioSource* source = FindEffect(id);
    if (!source || !source->Loop()) {
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + id);
        return;
    }
    source->Pause();
}

void SoundManager::UnPauseEffect(const std::string& id) {
    // An unknown id is silent; a known one whose source is gone or plays once is reported.
    if (!_effects.contains(id)) return;
    engine::AudioSource* source = FindEffect(id);
    if (!source || !source->Loop()) {
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + id);
        return;
    }
    source->UnPause();
}

// Unlike pausing, stopping an id that was never played is logged, and a source that does not loop
// is accepted.
void SoundManager::StopEffect(const std::string& id) {
    if (engine::AudioSource* source = FindEffect(id))
        source->Stop();
    else
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + id);
}

engine::AudioSource* SoundManager::GetEffectAudioSource(const std::string& id) {
    engine::AudioSource* source = FindEffect(id);
    if (!source) engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + id);
    return source;
}

std::shared_ptr<const engine::AudioClip> SoundManager::GetEffectAudioClip(const std::string& name) const {
    if (!_rc) return nullptr;
    auto it = _rc->effects.find(name);
    return it == _rc->effects.end() ? nullptr : it->second;
}

std::shared_ptr<const engine::AudioClip> SoundManager::GetMusicAudioClip(const std::string& name) const {
    if (!_rc) return nullptr;
    auto it = _rc->musics.find(name);
    return it == _rc->musics.end() ? nullptr : it->second;
}

// Configuration, saved switch and saved volume must all agree. A saved volume of 0 therefore
// refuses the play outright instead of playing it unheard.
bool SoundManager::CanEffects() const {
    const HVConfig* config = Config();
    return config && config->SoundEffect && AreEffectsEnabled() && GetEffectsVolume() > 0.0f;
}

bool SoundManager::CanMusic() const {
    const HVConfig* config = Config();
    return config && config->SoundMusic && IsMusicEnabled() && GetMusicVolume() > 0.0f;
}

// Without a data manager effects count as off, so the fallback volume of 1 in GetEffectsVolume
// does not let them play.
bool SoundManager::AreEffectsEnabled() const {
    HVDataManager* data = Data();
    return data && data->GetSoundEffect();
}

float SoundManager::GetEffectsVolume() const {
    HVDataManager* data = Data();
    return data ? data->GetSoundEffectVolume() : 1.0f;
}

void SoundManager::EnableEffects(bool enable) {
    if (HVDataManager* data = Data()) data->SetSoundEffect(enable);
}

void SoundManager::ToggleEffects() {
    if (HVDataManager* data = Data()) data->SetSoundEffect(!data->GetSoundEffect());
}

void SoundManager::SetEffectsVolume(float volume) {
    if (HVDataManager* data = Data()) data->SetSoundEffectVolume(volume);
}

// A refused call is not remembered: neither the track nor its volume is kept for when music is
// allowed again.
void SoundManager::PlayMusic(const std::string& musicName, float volume) {
    if (!CanMusic()) return;
    if (!_audioSourceMusics) {
        engine::GameObject* holder = engine::GameObject::Create("AudioSourceMusics", GetGameObject());
        engine::AudioSource* source = holder->AddComponent<engine::AudioSource>();
        source->SetLoop(true);
        _audioSourceMusics = engine::Ref<engine::AudioSource>(source);
    }
    // Kept apart from the saved volume so that SetMusicVolume can rescale the current track
    // whenever the setting changes.
    _targetMusicVolume = volume;
    auto clip = GetMusicAudioClip(musicName);
    if (!clip) {
        engine::Log::Error("[SOUNDMANAGER] MUSIC NOT FOUND " + musicName);
        return;
    }
    _audioSourceMusics->SetClip(clip);
    // A negative value stores nothing and only applies the product of track volume and saved
    // volume to the source.
    SetMusicVolume(-1.0f);
    _audioSourceMusics->Play();
}

// Zero and above is saved first, then read back for the source, so the order matters. With a track
// volume of 0.5, passing 0.6 sets the source to 0.3.
void SoundManager::SetMusicVolume(float volume) {
    if (volume >= 0.0f)
        if (HVDataManager* data = Data()) data->SetSoundMusicVolume(volume);
    if (_audioSourceMusics) _audioSourceMusics->SetVolume(_targetMusicVolume * GetMusicVolume());
}

void SoundManager::PauseMusic() {
    if (_audioSourceMusics) _audioSourceMusics->Pause();
}

void SoundManager::UnPauseMusic() {
    if (_audioSourceMusics && CanMusic()) _audioSourceMusics->UnPause();
}

// Only the clip is dropped; the source object stays and the next PlayMusic reuses it.
void SoundManager::StopMusic() {
    if (_audioSourceMusics) _audioSourceMusics->SetClip(nullptr);
}

engine::AudioSource* SoundManager::GetMusicAudiosource() const { return _audioSourceMusics.Get(); }

// Brings an existing source in line with the saved switch; before the first permitted PlayMusic
// there is none and nothing happens.
void SoundManager::CheckStartStopMusic() {
    if (!_audioSourceMusics) return;
    if (IsMusicEnabled())
        _audioSourceMusics->UnPause();
    else
        _audioSourceMusics->Pause();
}

bool SoundManager::IsMusicEnabled() const {
    HVDataManager* data = Data();
    return data ? data->GetSoundMusic() : HVDataManager::DEFAULT_SOUNDMUSIC;
}

float SoundManager::GetMusicVolume() const {
    HVDataManager* data = Data();
    return data ? data->GetSoundMusicVolume() : 1.0f;
}

// Writes the setting without touching the source itself; ToggleMusic follows it with
// CheckStartStopMusic for that.
void SoundManager::EnableMusic(bool enable) {
    if (HVDataManager* data = Data()) data->SetSoundMusic(enable);
}

void SoundManager::ToggleMusic() {
    EnableMusic(!IsMusicEnabled());
    CheckStartStopMusic();
}

} // namespace Holvane::Zelmark
