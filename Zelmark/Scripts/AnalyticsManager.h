#pragma once
// One record per foreground session: the device and application, the games started, won
// and lost, the paid advertisements, named event counters, load time and frame rates with
// and without a full-screen advertisement, and the attribution data. A session opens at
// start and at every resume; at pause and quit it is posted whole as JSON to the backend,
// without waiting for an answer.
#include "Zelmark/Scripts/BaseManager.h"

#include "engine/core/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Holvane::Zelmark {

class AnalyticsManager : public BaseManager {
public:
    // A text member that may be none; none is written as null.
    using Text = std::optional<std::string>;

    // The attribution record; filled by the attribution adapter's deep-link answer.
    struct TenjinData {
        bool is_init = false;
        Text advertising_id;
        Text ad_network;
        Text campaign_id;
        Text campaign_name;
        Text site_id;
        Text referrer;
        Text deferred_deeplink_url;
        bool clicked_tenjin_link = false;
        bool is_first_session = false;
        engine::Json ToJson() const;
    };

    // One paid advertisement impression.
    struct AdData {
        float revenue = 0;
        Text country_code;
        Text currency;
        Text network_name;
        Text ad_unit_id;
        Text network_placement;
        Text placement;
        Text creative_id;
        engine::Json ToJson() const;
    };

    struct GameData {
        int level = 0;
        std::string data = "{}"; // JSON text, written as a string
        std::string status = "START";
        int playtime = 0; // milliseconds of game time
        engine::Json ToJson() const;
    };

    struct SessionData {
        std::string key;
        bool is_first = false;
        bool is_consent_flow_shown = false;
        int consent_flow_status = 0;
        int nb_start = 0;
        int nb_win = 0;
        int nb_lose = 0;
        int playtime = 0;
        int time_load = 0;
        int time_no_ads = 0;
        int time_ads = 0;
        int fps = 0;
        int fps_no_ads = 0;
        int fps_ads = 0;
        Text app_tracking_status;
        Text push_notif_status;
        const TenjinData* tenjin = nullptr; // the attribution adapter's own record
        Text bundleID;
        Text mmp;
        Text mediation;
        Text installerName;
        Text subplatform;
        std::vector<std::pair<std::string, int>> events; // in order of first use
        std::vector<std::shared_ptr<GameData>> games;
        std::vector<std::string> inApps;
        std::vector<AdData> ads_interstitial;
        std::vector<AdData> ads_rewarded;
        std::vector<AdData> ads_banner;
        std::vector<AdData> ads_inapp;
        engine::Json ToJson() const;
    };

    // The document that is posted.
    struct AppData {
        Text device_key;
        int device_platform = 0;
        Text device_advertising_id;
        Text device_model;
        Text device_os_version;
        int device_memory_size = 0;
        int device_processor_count = 0;
        int device_processor_frequency = 0;
        Text device_processor_type;
        Text game_key;
        Text game_version;
        Text game_ab_testing;
        Text sdk_version;
        std::shared_ptr<SessionData> session;
        engine::Json ToJson() const;
    };

    // Logs the session after every change.
    static bool SHOW_DEBUG;
    static constexpr int TIME_LOAD_NB = 10;

    void OnGameStarted(int level = 1);
    // Ignored when no game is open.
    void OnGameFinished(bool win, const std::string& data);

    void InterstitialShow();
    void InterstitialClick();
    void RewardedShow();
    void RewardedClick();
    void BannerShow();
    void BannerClick();
    void InappAdShow();
    void InappAdClick();
    void AddInterstitialAdData(const AdData& record);
    void AddRewardedAdData(const AdData& record);
    void AddBannerAdData(const AdData& record);
    void AddInappAdAdData(const AdData& record);
    // Keys 0 to 63 count as "custom_event_" + key; others log an error.
    void AddCustomEvent(int key, int amount = 1);

    void SessionStart();
    // Posts the session and closes it; nothing when none is open.
    void SessionEnd();

    const AppData& GetAppData() const { return _appData; }
    // What the open session holds so far; 0 and empty when none is open.
    int EventCount(const std::string& name) const;
    const std::vector<AdData>& InterstitialAds() const;
    const std::vector<AdData>& RewardedAds() const;
    const std::vector<AdData>& BannerAds() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnAppQuit() override;

private:
    // Opens a session when none is open.
    SessionData& GetSession();
    void AddEvent(const std::string& key, int amount = 1);
    void DebugSession();
    void BuildAppData();
    const TenjinData* AttributionRecord() const;
    bool IsFullScreenAdVisible() const;
    std::string GetAppTrackingStatus() const;
    std::string GetPushNotificationStatus() const;

    bool _onStart = false;
    AppData _appData;
    std::shared_ptr<GameData> _gameD;
    float _gamePlaytime = 0;
    float _sessionPlaytime = 0;
    float _timeLoad = 0;
    int _timeNb = 0;
    float _fpsNoAdsTime = 0;
    int _fpsNoAdsNb = 0;
    float _fpsAdsTime = 0;
    int _fpsAdsNb = 0;
    // The engine clock at the last pause: the clock that frame durations are measured by.
    double pauseTime = 0;
};

} // namespace Holvane::Zelmark
