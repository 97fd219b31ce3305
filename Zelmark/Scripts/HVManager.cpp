/*
 * Brings up the kit's one instance, counts launches and carries a level's start and finish to the
 * other managers. Awake claims the instance and settles the configuration; Start then raises the
 * launch count and arms the launch event. OnGameStarted and OnGameFinished work as a pair around
 * _hasGameStarted, and the finishing calls meet in FinishGame. Managers are looked up at each use
 * and may be absent, in which case their step is skipped.
 */
#include "Zelmark/Scripts/HVManager.h"

#include "Zelmark/Scripts/AnalyticsManager.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/Mmp/MmpManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/platform/AppInfo.h"

namespace Holvane::Zelmark {

namespace {

// The order is below the -15 of HVDataManager, whose RegisterSlot call needs this object to have
// passed SetHvManager.
const auto reg = engine::Reflect<HVManager>("HVManager")
                     .Base<BaseManager>()
                     .Order(-20)
                     .Field("hvConfig", &HVManager::hvConfig);

// The event name "20_game_launch" spells out the same number; change both together.
constexpr int MMP_LAUNCH_COUNT = 20;

// Loaded assets are shared and stay as loaded, so a change for the run goes into a copy.
std::shared_ptr<HVConfig> RunCopy(const HVConfig& asset) {
    // Starts from the defaults and takes over the fields known to reflection.
    auto copy = std::make_shared<HVConfig>();
    if (const engine::ClassInfo* info = engine::Registry::Of<HVConfig>())
        engine::CloneMap().CopyFields(*info, copy.get(), &asset);
    return copy;
}

} // namespace

engine::Ref<HVManager> HVManager::_instance;

bool HVManager::IsTestBuild() { return engine::AppInfo::IsDebugBuild(); }

void HVManager::Awake() {
    // A second kit object removes itself and returns before touching the shared state, so the
    // first stays registered.
    if (_instance) {
        engine::Object::DestroyImmediate(GetGameObject());
        return;
    }
    _instance = engine::Ref<HVManager>(this);
    SetHvManager(this);
    engine::Object::DontDestroyOnLoad(GetGameObject());
    if (!hvConfig) {
        engine::Log::Error("[Zelmark] HVManager has no configuration (hvConfig)");
    } else if (!IsTestBuild()) {
        auto run = RunCopy(*hvConfig);
        run->activeLogs = {};
        run->ABDebugLog = false;
        hvConfig = std::move(run);
    }
    engine::Log::Info("[Zelmark] HVManager : Initialize !");
}

void HVManager::Start() {
    if (HVDataManager* data = dataManager())
        data->SetPlayerLaunchCount(engine::Math::AddSaturated(data->GetPlayerLaunchCount(), 1));
    else
        engine::Log::Error("[Zelmark] no data manager; the launch is not counted");
    // Must follow the increment: a stored 19 becomes 20 here, and the event belongs to that run.
    CheckMmpLaunchCountEvent();
}

void HVManager::CheckMmpLaunchCountEvent() {
    MmpManager* mmp = mmpManager();
    if (GetPlayerLaunchCount() != MMP_LAUNCH_COUNT || !mmp) return;
    // The event waits for OnMmpsInit, and the manager is looked up again then, as it may be gone
    // by that time.
    mmp->OnMmpsInit.Subscribe(this, [this] {
        if (MmpManager* m = mmpManager()) m->SendEvent("20_game_launch");
    });
}

void HVManager::OnGameStarted(int level) {
    // A repeated start changes nothing: the level and the game count stay those of the open game.
    if (_hasGameStarted) return;
    _hasGameStarted = true;
    if (AnalyticsManager* analytics = analyticsManager()) analytics->OnGameStarted(level);
    if (HVDataManager* data = dataManager())
        data->SetPlayerGameCount(engine::Math::AddSaturated(data->GetPlayerGameCount(), 1));
    _currentLevel = level;
}

void HVManager::OnGameFinished(bool levelComplete) {
    if (_hasGameStarted) FinishGame(levelComplete, "{}");
}

void HVManager::OnGameFinished(bool levelComplete, float score) {
    if (!_hasGameStarted) return;
    engine::Json data = engine::Json::object();
    data["score"] = engine::JsonFloat(score);
    FinishGame(levelComplete, engine::Dump(data));
}

void HVManager::FinishGame(bool levelComplete, const std::string& data) {
    // Cleared before the managers are called, so a finish arriving during those calls is ignored.
    // _currentLevel keeps its value, which IncrementLevelPlayed needs below.
    _hasGameStarted = false;
    if (AnalyticsManager* analytics = analyticsManager()) analytics->OnGameFinished(levelComplete, data);
    if (HVDataManager* dm = dataManager()) dm->IncrementLevelPlayed(_currentLevel, levelComplete);
}

bool HVManager::IsFirstTimeAppLaunched() const { return GetPlayerLaunchCount() == 1; }

int HVManager::GetPlayerLaunchCount() const {
    HVDataManager* data = dataManager();
    // Without a data manager the answer is 0, which IsFirstTimeAppLaunched does not take for a
    // first run.
    return data ? data->GetPlayerLaunchCount() : 0;
}

} // namespace Holvane::Zelmark
