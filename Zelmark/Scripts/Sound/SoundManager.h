#pragma once
// Named sound effects, each on a pooled source per pair of name and caller key with a short
// repeat guard on game time, and one looping music source. Everything is gated by the
// configuration's switches and the player's saved switches and volumes.
#include "Zelmark/Scripts/BaseManager.h"
#include "Zelmark/Scripts/Sound/SoundEffectSetup.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Template;
class Transform;
} // namespace engine

namespace Holvane::Zelmark {

class SoundElement;
class SoundResourcesManager;

class SoundManager : public BaseManager {
public:
    using SoundEffectSetup = Zelmark::SoundEffectSetup;
    // A looping play is asked for by name, so that a text key can never be taken for the flag.
    enum class Looping { No, Yes };

    static constexpr float DEFAULT_DELTA = 0.03f;

    // The template of one effect source (an AudioSource and a SoundElement).
    std::shared_ptr<const engine::Template> pfSoundElement;

    // Each returns the id's source, or null when nothing was played.
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                                    engine::Transform* spacialParent, float spacialMaxDistance,
                                    Looping loop = Looping::No, const std::string& key = "",
                                    float delta = DEFAULT_DELTA);
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume = 1.0f,
                                    const std::string& key = "", float delta = DEFAULT_DELTA);
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                                    const std::string& key = "", float delta = DEFAULT_DELTA);
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, Looping loop,
                                    const std::string& key = "", float delta = DEFAULT_DELTA);

    // By id: the effect's name followed by the caller's key.
    void PauseEffect(const std::string& id);
    void UnPauseEffect(const std::string& id);
    void StopEffect(const std::string& id);
    engine::AudioSource* GetEffectAudioSource(const std::string& id);
    std::shared_ptr<const engine::AudioClip> GetEffectAudioClip(const std::string& name) const;
    std::shared_ptr<const engine::AudioClip> GetMusicAudioClip(const std::string& name) const;

    bool AreEffectsEnabled() const;
    float GetEffectsVolume() const;
    void EnableEffects(bool enable);
    void ToggleEffects();
    // Reaches the sources at their next play.
    void SetEffectsVolume(float volume);

    void PlayMusic(const std::string& musicName, float volume = 0.5f);
    // 0 or more is stored; then the music source takes the last asked volume times the saved one.
    void SetMusicVolume(float volume = -1.0f);
    void PauseMusic();
    void UnPauseMusic();
    void StopMusic();
    engine::AudioSource* GetMusicAudiosource() const;
    void CheckStartStopMusic();
    bool IsMusicEnabled() const;
    float GetMusicVolume() const;
    // Stores the switch only; the music source is left as it is.
    void EnableMusic(bool enable);
    void ToggleMusic();

protected:
    void Awake() override;

private:
    engine::AudioSource* DoPlayEffect(const std::string& soundName, const SoundEffectSetup& setup);
    bool CanEffects() const;
    bool CanMusic() const;
    void ClearDestroyedEffectObjects();
    void CreateResourcesManager();
    // The id's live source; a destroyed one counts as absent.
    engine::AudioSource* FindEffect(const std::string& id) const;
    SoundElement* CreateElement(const std::string& soundName, const std::string& id);

    engine::Ref<engine::AudioSource> _audioSourceMusics;
    std::map<std::string, engine::Ref<SoundElement>> _effects;
    engine::Ref<SoundResourcesManager> _rc;
    float _targetMusicVolume = 0.0f;
};

} // namespace Holvane::Zelmark
