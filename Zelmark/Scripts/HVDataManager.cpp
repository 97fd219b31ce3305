/*
 * Gives the kit typed access to the values it keeps in ADataManager, each under a fixed key and
 * with a default for a key not yet written. Nothing is cached in the object: getters read the
 * store and setters write to it. The advertisement counters store their new count and then pass it
 * to CheckMmpEvent, as a won level does with its number. That method compares the number with a
 * milestone list and sends a matching event to attribution and analytics, guarded by a stored flag
 * per event name.
 */
#include "Zelmark/Scripts/HVDataManager.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Mmp/MmpManager.h"

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/services/analytics/IAnalyticsService.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace Holvane::Zelmark {

namespace {

// The same order as FirebaseManager and after HVManager's -20; Awake needs the kit to be there
// already to register.
const auto reg = engine::Reflect<HVDataManager>("HVDataManager").Base<BaseManager>().Order(-15);

// Both parts become std::string first, because joining a string and a string_view with + is not
// generally available.
std::string Key(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

} // namespace

// Fills the kit's slot, through which HVManager finds the counters. The time stamp is written only
// when its key is absent, so later runs keep the first one and GetDiffTimestamp measures from
// there.
void HVDataManager::Awake() {
    RegisterSlot(this);
    if (!ADataManager::HasKey(TIMESTAMP)) ADataManager::SetInt(TIMESTAMP, GetTimestamp());
}

int HVDataManager::GetTimestamp() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // Integer division drops the part of a second: 1700000000999 ms gives 1700000000.
    return static_cast<int>(ms / 1000);
}

// In 64 bits and held to the int range: the stored time stamp may be anything at all.
int HVDataManager::GetDiffTimestamp() const {
    // Stored 1700000000 and now 1700000090 give 90. A stored -2000000000 would give 3700000090,
    // which the clamp holds at 2147483647. The result is negative when the device clock stands
    // before the stored time.
    const long long diff = static_cast<long long>(GetTimestamp()) - ADataManager::GetInt(TIMESTAMP, 0);
    return static_cast<int>(std::clamp<long long>(diff, INT_MIN, INT_MAX));
}

int HVDataManager::GetPlayerLaunchCount() const { return ADataManager::GetInt(PLAYER_LAUNCH_COUNT, 0); }
void HVDataManager::SetPlayerLaunchCount(int amount) { ADataManager::SetInt(PLAYER_LAUNCH_COUNT, amount); }
void HVDataManager::IncrementPlayerLaunchCount() {
    // Uses AddSaturated in place of a plain +, since going past INT_MAX is undefined for int.
    SetPlayerLaunchCount(engine::Math::AddSaturated(GetPlayerLaunchCount(), 1));
}

int HVDataManager::GetPlayerGameCount() const { return ADataManager::GetInt(PLAYER_GAME_COUNT, 0); }
void HVDataManager::SetPlayerGameCount(int amount) { ADataManager::SetInt(PLAYER_GAME_COUNT, amount); }
void HVDataManager::IncrementPlayerGameCount() {
    SetPlayerGameCount(engine::Math::AddSaturated(GetPlayerGameCount(), 1));
}

std::string HVDataManager::GetAdvertisingId() const { return ADataManager::GetString(ADVERTISING_ID, ""); }
void HVDataManager::SetAdvertisingId(const std::string& id) { ADataManager::SetString(ADVERTISING_ID, id); }

bool HVDataManager::GetVibration() const { return ADataManager::GetBool(VIBRATION, DEFAULT_VIBRATION); }
void HVDataManager::SetVibration(bool enable) { ADataManager::SetBool(VIBRATION, enable); }

// With nothing stored the switch is on and the volume 1, so the result is true. SetSoundEffect
// writes only the switch, and turning it on at volume 0 still reads as off.
bool HVDataManager::GetSoundEffect() const {
    return ADataManager::GetBool(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) && GetSoundEffectVolume() != 0;
}
void HVDataManager::SetSoundEffect(bool enable) { ADataManager::SetBool(SOUNDEFFECT, enable); }
void HVDataManager::ToggleSoundEffect() { SetSoundEffect(!GetSoundEffect()); }
float HVDataManager::GetSoundEffectVolume() const { return ADataManager::GetFloat(SOUNDEFFECT_VOLUME, 1); }
void HVDataManager::SetSoundEffectVolume(float volume) { ADataManager::SetFloat(SOUNDEFFECT_VOLUME, volume); }

bool HVDataManager::GetSoundMusic() const { return ADataManager::GetBool(SOUNDMUSIC, DEFAULT_SOUNDMUSIC); }
void HVDataManager::SetSoundMusic(bool enable) { ADataManager::SetBool(SOUNDMUSIC, enable); }
// Starts from the default if nothing is stored, so the first call on a new install writes false.
void HVDataManager::ToggleSoundMusic() { SetSoundMusic(!GetSoundMusic()); }
float HVDataManager::GetSoundMusicVolume() const { return ADataManager::GetFloat(SOUNDMUSIC_VOLUME, 1); }
void HVDataManager::SetSoundMusicVolume(float volume) { ADataManager::SetFloat(SOUNDMUSIC_VOLUME, volume); }

// An empty text means either no sample or a stored empty one; HasPlayerSample tells them apart.
std::string HVDataManager::GetPlayerSample() const { return ADataManager::GetString(AB_PLAYER_SAMPLE, ""); }
void HVDataManager::SetPlayerSample(const std::string& sample) {
    ADataManager::SetString(AB_PLAYER_SAMPLE, sample);
}
bool HVDataManager::HasPlayerSample() const { return ADataManager::HasKey(AB_PLAYER_SAMPLE); }
void HVDataManager::DeletePlayerSample() { ADataManager::DeleteKey(AB_PLAYER_SAMPLE); }

// The default "{}" is an empty JSON object, so before the first save the caller gets an empty map.
std::map<std::string, double> HVDataManager::GetBrightfenRevenue() const {
    return ADataManager::GetObject<std::map<std::string, double>>(BRIGHTFEN_REVENUE, "{}");
}
// Replaces the whole stored map; to change one entry, read the map, edit it and write it back.
void HVDataManager::SetBrightfenRevenue(const std::map<std::string, double>& dictionary) {
    ADataManager::SetObject(BRIGHTFEN_REVENUE, dictionary);
}

// "EN" is only returned, not stored, so HasLanguage stays false until SetLanguage is called.
std::string HVDataManager::GetLanguage() const { return ADataManager::GetString(LANGUAGE, "EN"); }
void HVDataManager::SetLanguage(const std::string& lang) { ADataManager::SetString(LANGUAGE, lang); }
bool HVDataManager::HasLanguage() const { return ADataManager::HasKey(LANGUAGE); }

int HVDataManager::GetInterstitialsNb() const { return ADataManager::GetInt(INTERSTITIALS_NB, 0); }
int HVDataManager::GetRewardedsNb() const { return ADataManager::GetInt(REWARDEDS_NB, 0); }

// The count is stored before the check. Going from 9 to 10 hits the first milestone and sends
// "10_interstitials_watched"; going to 11 sends nothing.
void HVDataManager::IncrementInterstitialsNb() {
    int count = engine::Math::AddSaturated(GetInterstitialsNb(), 1);
    ADataManager::SetInt(INTERSTITIALS_NB, count);
    CheckMmpEvent(count, _interstitialsWatchedMilestones, "_interstitials_watched");
}

void HVDataManager::IncrementRewardedsNb() {
    int count = engine::Math::AddSaturated(GetRewardedsNb(), 1);
    ADataManager::SetInt(REWARDEDS_NB, count);
    CheckMmpEvent(count, _rewardedsWatchedMilestones, "_rewardeds_watched");
}

// Compares the level's own number, not a count of wins: winning level 7 sends "7_level_reached",
// winning level 8 sends nothing, and winning 7 again is stopped by its flag.
void HVDataManager::IncrementLevelPlayed(int level, bool win) {
    if (win) CheckMmpEvent(level, _levelsReachedMilestones, "_level_reached");
    engine::IAnalyticsService::Current().LogEvent("hv_level_finished");
}

// The flag's key is the prefix plus the event name, such as "MMP_EVENT_5_level_reached". The
// ending in the name keeps it apart from "5_rewardeds_watched". Changing either text would lose
// the flags already stored.
bool HVDataManager::IsMmpEventSent(const std::string& name) const {
    return ADataManager::GetBool(Key(MMP_EVENT, name), false);
}
// Passing false makes the event eligible to be sent again.
void HVDataManager::SetMmpEventSent(const std::string& name, bool value) {
    ADataManager::SetBool(Key(MMP_EVENT, name), value);
}

bool HVDataManager::GetDebugWindowOpened() const { return ADataManager::GetBool(DEBUG_OPENED, false); }
void HVDataManager::SetDebugWindowOpened(bool value) { ADataManager::SetBool(DEBUG_OPENED, value); }

// Needs an exact match, so a value that jumps over a milestone does not trigger it: level 40
// followed by 100 leaves 50 unsent. Attribution gets the bare name, such as "3_level_reached", and
// analytics gets "hv_3_level_reached".
void HVDataManager::CheckMmpEvent(int value, const std::vector<int>& milestones, std::string_view endString) {
    std::string name = std::to_string(value) + std::string(endString);
    auto hit = std::find(milestones.begin(), milestones.end(), value);
    if (hit == milestones.end() || IsMmpEventSent(name)) return;
    // Marked sent even when no attribution service has started: a milestone goes out once.
    if (HVManager* kit = hvManager(); kit && kit->mmpManager()) kit->mmpManager()->SendEvent(name);
    SetMmpEventSent(name, true);
    engine::IAnalyticsService::Current().LogEvent("hv_" + name);
}

} // namespace Holvane::Zelmark
