#pragma once
// The kit's own stored values (counters, sound, vibration and language settings, the A/B
// sample, the advertising id, the small-revenue buffer) and the milestone events that the
// counters send to attribution and analytics, each once per install.
#include "Zelmark/Scripts/BaseManager.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Holvane::Zelmark {

class HVDataManager : public BaseManager {
public:
    static constexpr std::string_view PLAYER_LAUNCH_COUNT = "HV_PLAYER_LAUNCH_COUNT";
    static constexpr std::string_view PLAYER_GAME_COUNT = "HV_PLAYER_GAME_COUNT";
    static constexpr std::string_view ADVERTISING_ID = "ADVERTISING_ID";
    static constexpr std::string_view VIBRATION = "VIBRATION";
    static constexpr std::string_view SOUNDEFFECT = "SOUNDEFFECT";
    static constexpr std::string_view SOUNDEFFECT_VOLUME = "SOUNDEFFECT_VOLUME";
    static constexpr std::string_view SOUNDMUSIC = "SOUNDMUSIC";
    static constexpr std::string_view SOUNDMUSIC_VOLUME = "SOUNDMUSIC_VOLUME";
    static constexpr std::string_view AB_PLAYER_SAMPLE = "HV_PLAYER_SAMPLE";
    static constexpr std::string_view BRIGHTFEN_REVENUE = "BRIGHTFEN_REVENUE";
    static constexpr std::string_view LANGUAGE = "LANGUAGE";
    static constexpr std::string_view INTERSTITIALS_NB = "INTERSTITIALS_NB";
    static constexpr std::string_view REWARDEDS_NB = "REWARDEDS_NB";
    static constexpr std::string_view TIMESTAMP = "TIMESTAMP";
    static constexpr std::string_view DEBUG_OPENED = "DEBUG_OPENED";
    // Followed by the event name: the sent-flag of one milestone event.
    static constexpr std::string_view MMP_EVENT = "MMP_EVENT_";

    static constexpr bool DEFAULT_VIBRATION = true;
    static constexpr bool DEFAULT_SOUNDEFFECT = true;
    static constexpr bool DEFAULT_SOUNDMUSIC = true;

    // Open to the game.
    int GetDiffTimestamp() const;
    int GetInterstitialsNb() const;
    int GetRewardedsNb() const;

    // The rest is for the kit's own managers.
    int GetPlayerLaunchCount() const;
    void SetPlayerLaunchCount(int amount);
    void IncrementPlayerLaunchCount();
    int GetPlayerGameCount() const;
    void SetPlayerGameCount(int amount);
    void IncrementPlayerGameCount();

    std::string GetAdvertisingId() const;
    void SetAdvertisingId(const std::string& id);

    bool GetVibration() const;
    void SetVibration(bool enable);
    // The switch and a volume other than 0.
    bool GetSoundEffect() const;
    void SetSoundEffect(bool enable);
    void ToggleSoundEffect();
    float GetSoundEffectVolume() const;
    void SetSoundEffectVolume(float volume);
    // The switch alone: a music volume of 0 does not count.
    bool GetSoundMusic() const;
    void SetSoundMusic(bool enable);
    void ToggleSoundMusic();
    float GetSoundMusicVolume() const;
    void SetSoundMusicVolume(float volume);

    std::string GetPlayerSample() const;
    void SetPlayerSample(const std::string& sample);
    // True also for a stored empty text.
    bool HasPlayerSample() const;
    void DeletePlayerSample();

    std::map<std::string, double> GetBrightfenRevenue() const;
    void SetBrightfenRevenue(const std::map<std::string, double>& dictionary);

    std::string GetLanguage() const;
    void SetLanguage(const std::string& lang);
    bool HasLanguage() const;

    void IncrementInterstitialsNb();
    void IncrementRewardedsNb();
    // Level milestones count only wins; every finish sends "hv_level_finished".
    void IncrementLevelPlayed(int level, bool win);

    bool IsMmpEventSent(const std::string& name) const;
    void SetMmpEventSent(const std::string& name, bool value = true);
    bool GetDebugWindowOpened() const;
    void SetDebugWindowOpened(bool value = true);

    // Whole seconds since 1970-01-01 UTC.
    static int GetTimestamp();

protected:
    void Awake() override;

private:
    void CheckMmpEvent(int value, const std::vector<int>& milestones, std::string_view endString);

    std::vector<int> _interstitialsWatchedMilestones{10, 15, 20};
    std::vector<int> _rewardedsWatchedMilestones{2, 5, 7};
    std::vector<int> _levelsReachedMilestones{3,  5,   7,   10,  15,  20,  25,  30, 40,
                                              50, 100, 150, 200, 250, 300, 400, 500};
};

} // namespace Holvane::Zelmark
