/*
 * Collects play, advertisement and frame figures in one document, _appData, and posts it as JSON.
 * Start fills the device and game part, then attaches a session. Calls that record something reach
 * the session through GetSession, which opens one on demand, while the public getters read it
 * directly and so never open one. Update only feeds running frame totals; SessionEnd turns these
 * into rates, serialises the tree through the nested ToJson methods and drops the session. Other
 * managers are looked up through the kit at each use, and a missing one gives default values.
 */
#include "Zelmark/Scripts/AnalyticsManager.h"

#include "Zelmark/Scripts/ABTestingManager.h"
#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Mmp/MmpManager.h"
#include "Zelmark/Scripts/Mmp/TenjinManager.h"
#include "Zelmark/Scripts/PushNotificationManager.h"
#include "Zelmark/Scripts/RequestManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Uuid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<AnalyticsManager>("AnalyticsManager").Base<BaseManager>().Order(-15);

engine::Json J(const AnalyticsManager::Text& text) { return text ? engine::Json(*text) : engine::Json(); }

// Out-of-range values (a near-zero divisor) saturate instead of overflowing.
int Saturate(double value) {
    // NaN fails both comparisons below, so it would reach the cast, where converting it to int is
    // undefined.
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    // The clamp comes before the cast because casting a double outside the int range is undefined.
    // For example, 3e9 becomes 2147483647.
    return static_cast<int>(value < low ? low : value > high ? high : value);
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int RoundHalfEven(float value) { return Saturate(std::nearbyint(value)); }

// Frames per second as a whole number; 0 when nothing was counted, so an unused bucket never
// divides by zero. 595 frames in 10 seconds is 59.5, which rounds to the even 60.
int Rate(int frames, float seconds) {
    if (frames == 0 || seconds == 0) return 0;
    return RoundHalfEven(static_cast<float>(frames) / seconds);
}

// Milliseconds of game time since `start`, in single precision, truncated toward zero.
int MillisSince(float start) { return Saturate((engine::Time::GameTime() - start) * 1000.0f); }

// The list getters return references, so they need an object that outlives the call when no
// session is open.
const std::vector<AnalyticsManager::AdData> NO_ADS;

engine::Json AdList(const std::vector<AnalyticsManager::AdData>& ads) {
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    engine::Json out = engine::Json::array();
    for (const auto& ad : ads)
        out.push_back(ad.ToJson());
    return out;
}

} // namespace

bool AnalyticsManager::SHOW_DEBUG = false;

engine::Json AnalyticsManager::TenjinData::ToJson() const {
    return {{"is_init", is_init},
            {"advertising_id", J(advertising_id)},
            {"ad_network", J(ad_network)},
            {"campaign_id", J(campaign_id)},
            {"campaign_name", J(campaign_name)},
            {"site_id", J(site_id)},
            {"referrer", J(referrer)},
            {"deferred_deeplink_url", J(deferred_deeplink_url)},
            {"clicked_tenjin_link", clicked_tenjin_link},
            {"is_first_session", is_first_session}};
}

engine::Json AnalyticsManager::AdData::ToJson() const {
    return {{"revenue", engine::JsonFloat(revenue)},
            {"country_code", J(country_code)},
            {"currency", J(currency)},
            {"network_name", J(network_name)},
            {"ad_unit_id", J(ad_unit_id)},
            {"network_placement", J(network_placement)},
            {"placement", J(placement)},
            {"creative_id", J(creative_id)}};
}

engine::Json AnalyticsManager::GameData::ToJson() const {
    return {{"level", level}, {"data", data}, {"status", status}, {"playtime", playtime}};
}

engine::Json AnalyticsManager::SessionData::ToJson() const {
    // Begun as an object so that a session without events still writes {} and not null.
    engine::Json eventsJson = engine::Json::object();
    for (const auto& [name, count] : events)
        eventsJson[name] = count;
    engine::Json gamesJson = engine::Json::array();
    for (const auto& game : games)
        gamesJson.push_back(game->ToJson());
    engine::Json inAppsJson = engine::Json::array();
    for (const auto& item : inApps)
        inAppsJson.push_back(item);
    return {{"key", key},
            {"is_first", is_first},
            {"is_consent_flow_shown", is_consent_flow_shown},
            {"consent_flow_status", consent_flow_status},
            {"nb_start", nb_start},
            {"nb_win", nb_win},
            {"nb_lose", nb_lose},
            {"playtime", playtime},
            {"time_load", time_load},
            {"time_no_ads", time_no_ads},
            {"time_ads", time_ads},
            {"fps", fps},
            {"fps_no_ads", fps_no_ads},
            {"fps_ads", fps_ads},
            {"app_tracking_status", J(app_tracking_status)},
            {"push_notif_status", J(push_notif_status)},
            {"tenjin", tenjin ? tenjin->ToJson() : engine::Json()},
            {"bundleID", J(bundleID)},
            {"mmp", J(mmp)},
            {"mediation", J(mediation)},
            {"installerName", J(installerName)},
            {"subplatform", J(subplatform)},
            {"events", std::move(eventsJson)},
            {"games", std::move(gamesJson)},
            {"inApps", std::move(inAppsJson)},
            {"ads_interstitial", AdList(ads_interstitial)},
            {"ads_rewarded", AdList(ads_rewarded)},
            {"ads_banner", AdList(ads_banner)},
            {"ads_inapp", AdList(ads_inapp)}};
}

engine::Json AnalyticsManager::AppData::ToJson() const {
    return {{"device_key", J(device_key)},
            {"device_platform", device_platform},
            {"device_advertising_id", J(device_advertising_id)},
            {"device_model", J(device_model)},
            {"device_os_version", J(device_os_version)},
            {"device_memory_size", device_memory_size},
            {"device_processor_count", device_processor_count},
            {"device_processor_frequency", device_processor_frequency},
            {"device_processor_type", J(device_processor_type)},
            {"game_key", J(game_key)},
            {"game_version", J(game_version)},
            {"game_ab_testing", J(game_ab_testing)},
            {"sdk_version", J(sdk_version)},
            {"session", session ? session->ToJson() : engine::Json()}};
}

// Puts this instance in the kit's registry, which is how other components find it.
void AnalyticsManager::Awake() { RegisterSlot(this); }

void AnalyticsManager::Start() {
    // Must come before SessionStart: it clears the session, so in the reverse order the one just
    // opened would be lost.
    BuildAppData();
    SessionStart();
    _onStart = true;
}

// Fills the part of the document that does not belong to a session. Without a request, data or A/B
// testing manager the texts taken from it stay none and the platform stays 0; the rest is still
// filled in.
void AnalyticsManager::BuildAppData() {
    HVManager* kit = hvManager();
    RequestManager* request = kit ? kit->requestManager() : nullptr;
    HVDataManager* data = kit ? kit->dataManager() : nullptr;
    ABTestingManager* ab = kit ? kit->abTestingManager() : nullptr;
    if (!request) engine::Log::Error("[Analytics Manager] no request manager; sessions will not be posted");
    const engine::DeviceDescription device = engine::DeviceInfo::Describe();

    _appData.device_key = request ? Text(request->GetDeviceKey()) : Text();
    _appData.device_platform = request ? request->GetDevicePlatform() : 0;
    _appData.device_advertising_id = data ? Text(data->GetAdvertisingId()) : Text();
    _appData.device_model = device.model;
    _appData.device_os_version = device.operatingSystem;
    _appData.device_memory_size = device.memoryMb;
    _appData.device_processor_count = device.processorCount;
    _appData.device_processor_frequency = device.processorFrequencyMhz;
    _appData.device_processor_type = device.processorType;
    _appData.game_key = request ? Text(request->GetGameKey()) : Text();
    _appData.game_version = std::string(engine::AppInfo::VERSION);
    _appData.game_ab_testing = ab ? Text(ab->GetPlayerSample()) : Text();
    _appData.sdk_version = std::string(HVConfig::VERSION);
    // SessionStart does nothing while a session exists, so clearing it here makes sure that Start
    // opens a new one with its own key and start time.
    _appData.session.reset();
}

// Returns the open session, or creates one with a fresh key and start time. Any recording call can
// therefore open a session, even after SessionEnd has closed the last one.
AnalyticsManager::SessionData& AnalyticsManager::GetSession() {
    if (!_appData.session) {
        auto session = std::make_shared<SessionData>();
        _sessionPlaytime = engine::Time::GameTime();
        session->key = engine::Uuid::NewV4();
        session->bundleID = std::string(engine::AppInfo::IDENTIFIER);
        HVManager* kit = hvManager();
        session->mmp = kit && kit->hvConfig && kit->hvConfig->MmpTenjin ? "TENJIN" : "";
        session->mediation = "APPLOVIN";
        session->installerName = engine::AppInfo::InstallerName();
        session->subplatform = "Google";
        _appData.session = std::move(session);
    }
    // Looked up on every access, not just at creation, because the session only borrows this
    // pointer: an adapter that appears after the session opened is still picked up, and null is
    // stored when there is none.
    _appData.session->tenjin = AttributionRecord();
    return *_appData.session;
}

void AnalyticsManager::SessionStart() {
    if (_appData.session) return;
    GetSession();
    DebugSession();
}

// Completes the figures that are only known at the end, posts the document and closes the session.
// The early return means that a quit after a pause posts nothing more unless a session was opened
// in between.
void AnalyticsManager::SessionEnd() {
    if (!_appData.session) return;
    HVManager* kit = hvManager();
    HVDataManager* data = kit ? kit->dataManager() : nullptr;
    // Read again so that an identifier obtained after BuildAppData still reaches the post.
    _appData.device_advertising_id = data ? Text(data->GetAdvertisingId()) : Text();

    SessionData& s = GetSession();
    s.is_first = kit && kit->IsFirstTimeAppLaunched();
    s.is_consent_flow_shown = false;
    s.consent_flow_status = 0;
    // Playtimes are in milliseconds, whereas the load and advertisement times below are rounded to
    // whole seconds.
    s.playtime = MillisSince(_sessionPlaytime);
    s.time_load = RoundHalfEven(_timeLoad);
    s.time_ads = RoundHalfEven(_fpsAdsTime);
    s.time_no_ads = RoundHalfEven(_fpsNoAdsTime);
    // The overall rate comes from the summed totals, not from averaging the two rates. With 600
    // frames in 10 s without an advertisement and 60 frames in 2 s with one, fps is 660 / 12 = 55,
    // fps_no_ads is 60 and fps_ads is 30.
    s.fps = Rate(_fpsNoAdsNb + _fpsAdsNb, _fpsAdsTime + _fpsNoAdsTime);
    s.fps_ads = Rate(_fpsAdsNb, _fpsAdsTime);
    s.fps_no_ads = Rate(_fpsNoAdsNb, _fpsNoAdsTime);
    s.app_tracking_status = GetAppTrackingStatus();
    s.push_notif_status = GetPushNotificationStatus();
    // A playtime of 0 on the last game is taken to mean that it is still running, so it gets the
    // time up to now and keeps its "START" status.
    if (!s.games.empty() && s.games.back()->playtime == 0)
        s.games.back()->playtime = MillisSince(_gamePlaytime);

    if (RequestManager* request = kit ? kit->requestManager() : nullptr)
        request->SendPost(request->GetUrlEmpty("analytics/session"), engine::Dump(_appData.ToJson()));
    else
        engine::Log::Error("[Analytics Manager] no request manager; the session is not posted");
    // Has to run before the reset, because DebugSession goes through GetSession and would
    // otherwise open a new session when logging is on.
    DebugSession();
    _appData.session.reset();
    // Forgetting the game along with its session makes a later OnGameFinished a no-op. Otherwise
    // it would lower nb_start in a new session that never counted the start, giving -1.
    _gameD.reset();
}

// Puts each frame in exactly one bucket. The first TIME_LOAD_NB frames count as loading, so frames
// 1 to 10 add to _timeLoad and frame 11 is the first to count towards a frame rate. Unscaled time
// keeps the figures right when the time scale is changed or set to 0.
void AnalyticsManager::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    if (_timeNb < TIME_LOAD_NB) {
        _timeLoad += dt;
        ++_timeNb;
    } else if (IsFullScreenAdVisible()) {
        _fpsAdsTime += dt;
        ++_fpsAdsNb;
    } else {
        _fpsNoAdsTime += dt;
        ++_fpsNoAdsNb;
    }
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // A pause reported before Start must not open or post a session, since the device part of the
    // document is not filled in yet.
    if (!_onStart) return;
    if (paused) {
        SessionEnd();
        pauseTime = engine::Runtime::Clock().Now();
        return;
    }
    SessionStart();
    // The first frame after a resume carries the whole pause; this takes it back out.
    _fpsNoAdsNb -= 1;
    // With the clock at 100.0 at the pause and 130.0 at the resume, 30 seconds are taken off. The
    // total may dip below zero until the long frame is added.
    _fpsNoAdsTime -= static_cast<float>(engine::Runtime::Clock().Now() - pauseTime);
}

void AnalyticsManager::OnAppQuit() {
    // Sets isQuitting, which lets the later removal be recognised as part of the teardown.
    BaseManager::OnAppQuit();
    SessionEnd();
}

// Opens a game record and counts it as started. A game that was never finished stays in the list
// as "START" and only gets its playtime here.
void AnalyticsManager::OnGameStarted(int level) {
    // Must precede the update of _gamePlaytime below, which still holds the start of the previous
    // game.
    if (_gameD) _gameD->playtime = MillisSince(_gamePlaytime);
    _gameD = std::make_shared<GameData>();
    _gameD->level = level;
    _gamePlaytime = engine::Time::GameTime();
    SessionData& s = GetSession();
    // The list and _gameD share one object, so the result written by OnGameFinished shows up in
    // the session without a search.
    s.games.push_back(_gameD);
    s.nb_start += 1;
    DebugSession();
}

void AnalyticsManager::OnGameFinished(bool win, const std::string& data) {
    if (!_gameD) return;
    _gameD->data = data;
    _gameD->playtime = MillisSince(_gamePlaytime);
    SessionData& s = GetSession();
    // nb_start holds only games without a result: after three starts, one win and one loss, it is
    // 1, nb_win is 1 and nb_lose is 1.
    s.nb_start -= 1;
    if (win) {
        _gameD->status = "WIN";
        s.nb_win += 1;
    } else {
        _gameD->status = "LOSE";
        s.nb_lose += 1;
    }
    // With no game open any more, a second finish call for the same game is ignored and cannot be
    // counted twice.
    _gameD.reset();
    DebugSession();
}

// Adds to the counter of that name, creating it on first use. Two calls with "banner_show" leave a
// single entry with the value 2. The search is linear, which keeps the entries in order of first
// use.
void AnalyticsManager::AddEvent(const std::string& key, int amount) {
    SessionData& s = GetSession();
    auto found =
        std::find_if(s.events.begin(), s.events.end(), [&](const auto& e) { return e.first == key; });
    if (found == s.events.end())
        s.events.emplace_back(key, amount);
    else
        found->second += amount;
    DebugSession();
}

void AnalyticsManager::AddCustomEvent(int key, int amount) {
    if (key < 0 || key > 63) {
        engine::Log::Error(
            "[Analytics Manager] The custom event ID  you are trying to send is out of bounds. "
            "Please have it between 0 and 63 included");
        return;
    }
    // Key 7 becomes the counter "custom_event_7". Only the key is range-checked; the amount is
    // added as given.
    AddEvent("custom_event_" + std::to_string(key), amount);
}

// These eight calls only raise named counters. The revenue records come in separately through the
// Add...AdData methods, and neither updates the other.
void AnalyticsManager::InterstitialShow() { AddEvent("interstitial_show"); }
void AnalyticsManager::InterstitialClick() { AddEvent("interstitial_click"); }
void AnalyticsManager::RewardedShow() { AddEvent("rewarded_show"); }
void AnalyticsManager::RewardedClick() { AddEvent("rewarded_click"); }
void AnalyticsManager::BannerShow() { AddEvent("banner_show"); }
void AnalyticsManager::BannerClick() { AddEvent("banner_click"); }
void AnalyticsManager::InappAdShow() { AddEvent("inapp_show"); }
void AnalyticsManager::InappAdClick() { AddEvent("inapp_click"); }

// The record is copied into the session, so the caller may reuse or discard its own.
void AnalyticsManager::AddInterstitialAdData(const AdData& record) {
    GetSession().ads_interstitial.push_back(record);
}
void AnalyticsManager::AddRewardedAdData(const AdData& record) {
    GetSession().ads_rewarded.push_back(record);
}
void AnalyticsManager::AddBannerAdData(const AdData& record) { GetSession().ads_banner.push_back(record); }
void AnalyticsManager::AddInappAdAdData(const AdData& record) { GetSession().ads_inapp.push_back(record); }

int AnalyticsManager::EventCount(const std::string& name) const {
    // Tests the pointer instead of calling GetSession, so that asking for a count cannot open a
    // session.
    if (!_appData.session) return 0;
    for (const auto& [key, count] : _appData.session->events)
        if (key == name) return count;
    return 0;
}

// The reference points into the open session and must not be kept past SessionEnd, which releases
// it. The same holds for the two getters below.
const std::vector<AnalyticsManager::AdData>& AnalyticsManager::InterstitialAds() const {
    return _appData.session ? _appData.session->ads_interstitial : NO_ADS;
}
const std::vector<AnalyticsManager::AdData>& AnalyticsManager::RewardedAds() const {
    return _appData.session ? _appData.session->ads_rewarded : NO_ADS;
}
const std::vector<AnalyticsManager::AdData>& AnalyticsManager::BannerAds() const {
    return _appData.session ? _appData.session->ads_banner : NO_ADS;
}

void AnalyticsManager::DebugSession() {
    // The flag is tested first, so the whole session is serialised only when logging is on.
    if (SHOW_DEBUG) engine::Log::Info("DebugSession " + engine::Dump(GetSession().ToJson(), true));
}

// Follows kit, attribution manager and adapter in turn; null if any link is missing, which the
// session writes as a JSON null.
const AnalyticsManager::TenjinData* AnalyticsManager::AttributionRecord() const {
    HVManager* kit = hvManager();
    MmpManager* mmp = kit ? kit->mmpManager() : nullptr;
    TenjinManager* tenjin = mmp ? mmp->tenjinManager.Get() : nullptr;
    return tenjin ? &tenjin->tenjinData : nullptr;
}

bool AnalyticsManager::IsFullScreenAdVisible() const {
    HVManager* kit = hvManager();
    AdsManager* ads = kit ? kit->adsManager() : nullptr;
    // Without an advertisement manager the answer is false, so Update counts those frames as free
    // of advertisements.
    return ads && ads->IsInterstitialOrRewardedVisible();
}

std::string AnalyticsManager::GetAppTrackingStatus() const {
    HVManager* kit = hvManager();
    AdsManager* ads = kit ? kit->adsManager() : nullptr;
    // A missing manager gives an empty text, not none, so the posted field is "" and not null.
    return ads ? ads->GetAppTrackingStatus() : "";
}

std::string AnalyticsManager::GetPushNotificationStatus() const {
    HVManager* kit = hvManager();
    PushNotificationManager* push = kit ? kit->pushNotificationManager() : nullptr;
    return push ? push->GetStatus() : "";
}

} // namespace Holvane::Zelmark
