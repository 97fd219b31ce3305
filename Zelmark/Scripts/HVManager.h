#pragma once
// The kit's single instance: the registry through which the kit's managers and the game
// reach each other, and the game's start and finish of a level.
#include "Zelmark/Scripts/BaseManager.h"
#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/Utils/HvJson.h"

#include "engine/core/Log.h"

#include <memory>
#include <string>

namespace Holvane::Zelmark {

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class FBManager;
class HVDataManager;
class I18nManager;
class MmpManager;
class PushNotificationManager;
class RequestManager;
class SettingManager;
class SoundManager;
class VibrationManager;

class HVManager : public BaseManager {
public:
    static HVManager* instance() { return _instance.Get(); }

    // The configuration asset; a release build swaps in a run copy with its logs and A/B log off.
    std::shared_ptr<const HVConfig> hvConfig;

    // Each manager fills its own slot when it is created.
    ABTestingManager* abTestingManager() const { return _abTestingManager.Get(); }
    AdsManager* adsManager() const { return _adsManager.Get(); }
    AnalyticsManager* analyticsManager() const { return _analyticsManager.Get(); }
    FBManager* fbManager() const { return _fbManager.Get(); }
    I18nManager* i18nManager() const { return _i18nManager.Get(); }
    MmpManager* mmpManager() const { return _mmpManager.Get(); }
    PushNotificationManager* pushNotificationManager() const { return _pushNotificationManager.Get(); }
    RequestManager* requestManager() const { return _requestManager.Get(); }
    SettingManager* settingManager() const { return _settingManager.Get(); }
    SoundManager* soundManager() const { return _soundManager.Get(); }
    VibrationManager* vibrationManager() const { return _vibrationManager.Get(); }
    HVDataManager* dataManager() const { return _dataManager.Get(); }

    // Open between an accepted OnGameStarted and the next OnGameFinished.
    bool HasGameStarted() const { return _hasGameStarted; }
    int currentLevel() const { return _currentLevel; }

    // Ignored while a game is open.
    void OnGameStarted(int level);
    // Each closes the open game (ignored when none is); data goes into the game record as JSON.
    void OnGameFinished(bool levelComplete);
    template <class T> void OnGameFinished(bool levelComplete, const T& data);
    [[deprecated("Obsolete, please use OnGameFinished(bool levelComplete) or OnGameFinished<T>(bool "
                 "levelComplete, T data) instead")]] void
    OnGameFinished(bool levelComplete, float score);

    // The whole of the first run, as the count is raised when the kit starts.
    bool IsFirstTimeAppLaunched() const;
    int GetPlayerLaunchCount() const;
    // Development builds keep the configuration's logs and debug switches.
    static bool IsTestBuild();

protected:
    void Awake() override;
    void Start() override;

private:
    friend class BaseManager;
    template <class T> engine::Ref<T>& Slot();

    void CheckMmpLaunchCountEvent();
    void FinishGame(bool levelComplete, const std::string& data);

    static engine::Ref<HVManager> _instance;
    bool _hasGameStarted = false;
    engine::Ref<ABTestingManager> _abTestingManager;
    engine::Ref<AdsManager> _adsManager;
    engine::Ref<AnalyticsManager> _analyticsManager;
    engine::Ref<FBManager> _fbManager;
    engine::Ref<I18nManager> _i18nManager;
    engine::Ref<MmpManager> _mmpManager;
    engine::Ref<PushNotificationManager> _pushNotificationManager;
    engine::Ref<RequestManager> _requestManager;
    engine::Ref<SettingManager> _settingManager;
    engine::Ref<SoundManager> _soundManager;
    engine::Ref<VibrationManager> _vibrationManager;
    engine::Ref<HVDataManager> _dataManager;
    int _currentLevel = 0;
};

template <class T> void HVManager::OnGameFinished(bool levelComplete, const T& data) {
    if (!_hasGameStarted) return;
    std::string text = "{}";
    if (auto json = HvJson::Write(data))
        text = engine::Dump(*json);
    else
        engine::Log::Error("Could not generate Json from the data given at the end of level " +
                           std::to_string(_currentLevel));
    FinishGame(levelComplete, text);
}

template <> inline engine::Ref<ABTestingManager>& HVManager::Slot() { return _abTestingManager; }
template <> inline engine::Ref<AdsManager>& HVManager::Slot() { return _adsManager; }
template <> inline engine::Ref<AnalyticsManager>& HVManager::Slot() { return _analyticsManager; }
template <> inline engine::Ref<FBManager>& HVManager::Slot() { return _fbManager; }
template <> inline engine::Ref<I18nManager>& HVManager::Slot() { return _i18nManager; }
template <> inline engine::Ref<MmpManager>& HVManager::Slot() { return _mmpManager; }
template <> inline engine::Ref<PushNotificationManager>& HVManager::Slot() {
    return _pushNotificationManager;
}
template <> inline engine::Ref<RequestManager>& HVManager::Slot() { return _requestManager; }
template <> inline engine::Ref<SettingManager>& HVManager::Slot() { return _settingManager; }
template <> inline engine::Ref<SoundManager>& HVManager::Slot() { return _soundManager; }
template <> inline engine::Ref<VibrationManager>& HVManager::Slot() { return _vibrationManager; }
template <> inline engine::Ref<HVDataManager>& HVManager::Slot() { return _dataManager; }

template <class T> void BaseManager::RegisterSlot(T* manager) {
    if (HVManager* kit = hvManager())
        kit->Slot<T>() = engine::Ref<T>(manager);
    else
        engine::Log::Error("[Zelmark] a manager was created before HVManager and is not registered");
}

} // namespace Holvane::Zelmark
