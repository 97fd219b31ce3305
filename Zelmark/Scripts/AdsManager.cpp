/*
 * Drives advertisements through event subscriptions: Awake starts the mediation service, and its
 * ready report leads to InitAds, which subscribes the handlers and asks for the first loads. A
 * show request stores the caller's callback and sets a pending flag; the hidden or displayFailed
 * event later clears both, runs the callback and requests the next load. The interstitial and the
 * rewarded video keep separate pending, visible and callback state but share the saved time scale
 * and the music pause. Subscriptions come before the full-screen loads they listen to, and the
 * stored revenue buffer is read before a paid event can use it.
 */
#include "Zelmark/Scripts/AdsManager.h"

#include "Zelmark/Scripts/AnalyticsManager.h"
#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Mmp/MmpManager.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/services/analytics/IAnalyticsService.h"
#include "engine/services/links/ILinkService.h"
#include "engine/ui/UiImage.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

namespace Holvane::Zelmark {

namespace {

using Override = AdsManager::BooleanOverride;
using Service = engine::IAdMediationService;
using PreBid = engine::IPreBidService;

// Defined above _reflected on purpose: within one source file, statics of this kind are
// initialised in order of definition, so the enum is registered before the class whose fields use
// it.
const auto regOverride = engine::ReflectEnum<Override>("AdsManager.BooleanOverride")
                             .Value("NoOverride", Override::NoOverride)
                             .Value("True", Override::True)
                             .Value("False", Override::False);

constexpr int FULL_SCREEN_BID_WIDTH = 320;
constexpr int FULL_SCREEN_BID_HEIGHT = 480;
constexpr int BANNER_BID_WIDTH = 320;
constexpr int BANNER_BID_HEIGHT = 50;

} // namespace

// The three method names are the strings that RetryLoad and ShowInterstitial hand to Invoke, so a
// rename must change both places. The comma expression yields true, which lets the registration
// run as the initialiser of a static.
const bool AdsManager::_reflected =
    (engine::Reflect<AdsManager>("AdsManager")
         .Base<BaseManager>()
         .Order(-10)
         .Field("iInterstitial", &AdsManager::iInterstitial)
         .Field("iBanner", &AdsManager::iBanner)
         .Field("rewardedResetDelayOverride", &AdsManager::rewardedResetDelayOverride)
         .Field("_bannerTransparencyOverride", &AdsManager::_bannerTransparencyOverride)
         .Method("LoadInterstitial", &AdsManager::LoadInterstitial)
         .Method("LoadRewardedAd", &AdsManager::LoadRewardedAd)
         .Method("_ShowInterstitial", &AdsManager::_ShowInterstitial),
     true);

// ---- configuration

const HVConfig& AdsManager::Config() const {
    // The fallback is static because the key getters below return references into whatever Config
    // returns; a local object would leave them dangling.
    static const HVConfig none;
    HVManager* kit = hvManager();
    return kit && kit->hvConfig ? *kit->hvConfig : none;
}

const std::string& AdsManager::GetInterstitialKey() const { return Config().AndroidInterstitial; }
const std::string& AdsManager::GetRewardedKey() const { return Config().AndroidRewarded; }
const std::string& AdsManager::GetBannerKey() const { return Config().AndroidBanner; }
const std::string& AdsManager::GetAmazonAppID() const { return Config().AmazonAndroidAppID; }
const std::string& AdsManager::GetAmazonInterstitialKey() const { return Config().AmazonAndroidInterstitial; }
const std::string& AdsManager::GetAmazonRewardedKey() const { return Config().AmazonAndroidRewarded; }
const std::string& AdsManager::GetAmazonBannerKey() const { return Config().AmazonAndroidBanner; }

// ---- start-up

void AdsManager::Awake() {
    RegisterSlot(this);
    // Both images start hidden. HideBanner(false) brings up the banner background, and SetOverlay
    // brings up the interstitial one.
    if (iBanner) iBanner->GetGameObject()->SetActive(false);
    if (iInterstitial) iInterstitial->GetGameObject()->SetActive(false);
    // One configured key is enough to start the mediation, since each format checks its own key
    // again before it is enabled.
    if (!GetInterstitialKey().empty() || !GetRewardedKey().empty() || !GetBannerKey().empty())
        InitMax();
    else
        HVConfig::LogWarning("[Ads] not init");
}

void AdsManager::InitMax() {
    InitAmazon();
    Service& mediation = Mediation();
    // Subscribed before Initialize, so a ready report that comes during that call is not missed.
    mediation.initialized.Subscribe(this, &AdsManager::OnSdkInitializedEvent);
    mediation.SetUserId(Config().deviceKey());
    bool verbose = Config().HasLog(HVConfig::HVLogCategories::ApplovinMax);
    mediation.SetVerboseLogging(verbose);
    // The parameter is the inverse of the verbose flag: with the log category on, verbose is true
    // and disable_all_logs is "false".
    mediation.SetExtraParameter("disable_all_logs", verbose ? "false" : "true");
    mediation.Initialize();
}

void AdsManager::InitAmazon() {
    if (GetAmazonAppID().empty()) return;
    PreBid& preBid = PreBid::Current();
    preBid.Initialize(GetAmazonAppID());
    preBid.SetUseGeoLocation(true);
}

void AdsManager::OnSdkInitializedEvent(const Service::Configuration& configuration) {
    // A second ready report would subscribe every handler twice and start attribution again.
    if (_sdkConfiguration) return;
    // Stored before anything else runs, because its presence is what turns a second report away.
    _sdkConfiguration = configuration;
    if (HVManager* kit = hvManager(); kit && kit->mmpManager()) kit->mmpManager()->Init();
    InitAds();
}

void AdsManager::InitAds() {
    HVManager* kit = hvManager();
    // Amounts too small to report in earlier runs are taken up again here. This must precede the
    // subscriptions, whose revenue handler adds to this map and writes it back whole.
    _tooSmallRevenuesBF = kit && kit->dataManager() ? kit->dataManager()->GetBrightfenRevenue()
                                                    : std::map<std::string, double>{};
    if (Config().UseBanners) InitializeBannerAds();
    // A negative interval switches interstitials off for the run: no key check, no subscription
    // and no load, so _isEnableInterstitial stays false.
    if (GetInterstitialDelay() >= 0) InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdsManager::InitializeInterstitialAds() {
    if (GetInterstitialKey().empty()) return;
    _isEnableInterstitial = true;
    // The cooldown starts full, so the first interstitial has to wait out the delay even if it
    // loads at once, unless the caller forces it.
    ResetInterstitialDelay();
    // Subscribed before the load, so that an immediate failure still reaches RetryLoad.
    SubscribeFullScreen(Format::Interstitial);
    LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
    if (GetRewardedKey().empty()) return;
    _isEnableRewarded = true;
    SubscribeFullScreen(Format::Rewarded);
    LoadRewardedAd();
}

// Wires one full-screen format. The lambdas copy the format or the flag because they run long
// after this call has returned. Call it once per format, or each event would be handled twice.
void AdsManager::SubscribeFullScreen(Format format) {
    Service::FormatEvents& events = Mediation().Events(format);
    bool rewarded = format == Format::Rewarded;
    // The reward event only sets a flag. The caller hears of it in OnRewardedHidden, once the
    // video has closed, so a close without this event passes false.
    if (rewarded)
        events.rewardReceived.Subscribe(
            this, [this](const std::string&, const AdInfo&) { _finishRewarded = true; });
    events.loadFailed.Subscribe(
        this, [this, format](const std::string&, const Service::ErrorInfo&) { RetryLoad(format); });
    events.displayFailed.Subscribe(this, [this, format](const std::string&, const Service::ErrorInfo&,
                                                        const AdInfo&) { OnDisplayFailed(format); });
    events.hidden.Subscribe(this, [this, rewarded](const std::string&, const AdInfo&) {
        rewarded ? OnRewardedHidden() : OnInterstitialHidden();
    });
    events.displayed.Subscribe(this,
                               [this, format](const std::string&, const AdInfo&) { OnDisplayed(format); });
    events.clicked.Subscribe(this, [this, rewarded](const std::string&, const AdInfo&) {
        if (AnalyticsManager* analytics = hvManager() ? hvManager()->analyticsManager() : nullptr)
            rewarded ? analytics->RewardedClick() : analytics->InterstitialClick();
    });
    // Paid impressions have two independent handlers: this one passes each report on to the
    // analytics manager, the next one holds small amounts back until they add up.
    events.revenuePaid.Subscribe(
        this, [this, format](const std::string&, const AdInfo& info) { OnAdRevenuePaidEvent(format, info); });
    events.revenuePaid.Subscribe(
        this, [this](const std::string&, const AdInfo& info) { OnAdRevenuePaidEventFirebase(info); });
}

void AdsManager::LoadInterstitial() {
    if (!_isEnableInterstitial) return;
    const std::string& slot = GetAmazonInterstitialKey();
    if (isInterstitialFirstLoad && !slot.empty()) {
        // Cleared before the request, so only the first load of a run waits for a bid; reloads and
        // retries go straight to the mediation.
        isInterstitialFirstLoad = false;
        interstitialAdRequest = RequestPreBid(
            PreBid::Kind::Video, FULL_SCREEN_BID_WIDTH, FULL_SCREEN_BID_HEIGHT, slot, Format::Interstitial,
            GetInterstitialKey(), [this] { Mediation().Load(Format::Interstitial, GetInterstitialKey()); });
        return;
    }
    Mediation().Load(Format::Interstitial, GetInterstitialKey());
}

void AdsManager::LoadRewardedAd() {
    if (!_isEnableRewarded) return;
    const std::string& slot = GetAmazonRewardedKey();
    if (isRewardedFirstLoad && !slot.empty()) {
        // Same rule as for the interstitial, with its own flag, so each format gets one bid
        // request.
        isRewardedFirstLoad = false;
        rewardedAdRequest = RequestPreBid(PreBid::Kind::Video, FULL_SCREEN_BID_WIDTH, FULL_SCREEN_BID_HEIGHT,
                                          slot, Format::Rewarded, GetRewardedKey(),
                                          [this] { Mediation().Load(Format::Rewarded, GetRewardedKey()); });
        return;
    }
    Mediation().Load(Format::Rewarded, GetRewardedKey());
}

// The invoked load reports its own failure back here, so attempts go on every LOAD_RETRY_SECONDS
// for as long as loads fail.
void AdsManager::RetryLoad(Format format) {
    const char* method = format == Format::Rewarded ? "LoadRewardedAd" : "LoadInterstitial";
    // A repeated failure report must not start a second chain of retries.
    if (!IsInvoking(method)) Invoke(method, LOAD_RETRY_SECONDS);
}

// Three endings compete for `then`: a bid, a bid error and the timeout. They share one flag, held
// by shared_ptr because the callbacks and the routine outlive this call. An answer after 3 s sets
// the flag, and the routine does nothing when it wakes at 8 s. With no answer by 8 s the load goes
// on without a bid, and one that comes at 9 s is dropped.
PreBid::Request AdsManager::RequestPreBid(PreBid::Kind kind, int width, int height, const std::string& slot,
                                          Format format, const std::string& unit,
                                          std::function<void()> then) {
    PreBid::Request request{kind, width, height, slot, _adNetworkInfo, 0};
    // The first answer wins; the manager may be gone by the time it comes.
    auto answered = std::make_shared<bool>(false);
    engine::Ref<AdsManager> self(this);
    auto answer = [self, answered, format, unit, then](const char* name, const engine::Json& value) {
        if (*answered || !self) return;
        *answered = true;
        // The answer is attached to the ad unit before `then` runs, so that the load started there
        // can use it. An error is passed on in the same way, under its own name.
        Mediation().SetLocalExtraParameter(format, unit, name, value);
        then();
    };
    // The answer may come before Load returns; the flag test that follows then skips the timeout.
    PreBid::Current().Load(
        request, [answer](const engine::Json& content) { answer("amazon_ad_response", content); },
        [answer](const engine::Json& error) { answer("amazon_ad_error", error); });
    // A bid that never answers must not hold the first load for the whole run.
    if (!*answered)
        StartRoutine(PreBidTimeout(answered, [format, unit, then, answered] {
            *answered = true;
            engine::Log::Warning("[Zelmark - Ads] no pre-bid answer for " + unit + " after " +
                                 std::to_string(static_cast<int>(PRE_BID_TIMEOUT_SECONDS)) +
                                 " s; loading without it");
            then();
        }));
    return request;
}

// The parameters are taken by value because a coroutine resumes after its caller has returned;
// references would dangle across the wait. Real time keeps the wait running while the time scale
// is 0.
engine::Routine AdsManager::PreBidTimeout(std::shared_ptr<bool> answered, std::function<void()> giveUp) {
    co_await engine::WaitRealtime(PRE_BID_TIMEOUT_SECONDS);
    if (!*answered) giveUp();
}

// ---- banner

void AdsManager::InitializeBannerAds() {
    // Set before the key check, so the background gets its colour even when there is no banner
    // key.
    SetBannerTransparency();
    if (GetBannerKey().empty()) return;
    // Must be set before the HideBanner call below, which refuses to act while the banner is not
    // enabled.
    _isEnableBanner = true;
    RequestAmazonBanner();
    Service::FormatEvents& events = Mediation().Events(Format::Banner);
    events.clicked.Subscribe(this, [this](const std::string&, const AdInfo&) {
        if (AnalyticsManager* analytics = hvManager() ? hvManager()->analyticsManager() : nullptr)
            analytics->BannerClick();
    });
    // BannerShow counts loaded reports, so a banner that is loaded again counts again.
    events.loaded.Subscribe(this, [this](const std::string&, const AdInfo&) {
        if (AnalyticsManager* analytics = hvManager() ? hvManager()->analyticsManager() : nullptr)
            analytics->BannerShow();
    });
    events.revenuePaid.Subscribe(
        this, [this](const std::string&, const AdInfo& info) { OnAdRevenuePaidEvent(Format::Banner, info); });
    if (Config().UseBanners) HideBanner(false);
    events.revenuePaid.Subscribe(
        this, [this](const std::string&, const AdInfo& info) { OnAdRevenuePaidEventFirebase(info); });
}

void AdsManager::RequestAmazonBanner() {
    const std::string& slot = GetAmazonBannerKey();
    if (slot.empty()) {
        CreateMaxBanner();
        return;
    }
    // A request kept from an earlier call is released before the new one replaces it.
    if (bannerAdRequest) PreBid::Current().DestroyFetchManager(*bannerAdRequest);
    bannerAdRequest = RequestPreBid(PreBid::Kind::Banner, BANNER_BID_WIDTH, BANNER_BID_HEIGHT, slot,
                                    Format::Banner, GetBannerKey(), [this] { CreateMaxBanner(); });
}

void AdsManager::CreateMaxBanner() {
    Mediation().CreateBanner(GetBannerKey(), Service::BannerPosition::BottomCenter);
    Mediation().SetBannerPlacement(GetBannerKey(), "MY_BANNER_PLACEMENT");
}

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        HVConfig::LogWarning("[Ads] not init");
        return;
    }
    if (hide)
        Mediation().HideBanner(GetBannerKey());
    else
        Mediation().ShowBanner(GetBannerKey());
    // The background follows the banner, so hiding one never leaves the other on screen.
    if (iBanner) iBanner->GetGameObject()->SetActive(!hide);
}

void AdsManager::SetBannerTransparencyOverride(BooleanOverride value) {
    _bannerTransparencyOverride = value;
    SetBannerTransparency();
}

void AdsManager::SetBannerTransparency() {
    // An explicit override beats the configuration: True gives alpha 0, False gives opaque white,
    // and NoOverride takes the configured choice.
    bool transparent = _bannerTransparencyOverride == BooleanOverride::True ||
                       (_bannerTransparencyOverride == BooleanOverride::NoOverride &&
                        Config().TransparentBannerBackground());
    if (iBanner) iBanner->SetColor(transparent ? engine::Color{0, 0, 0, 0} : engine::Color{1, 1, 1, 1});
}

// ---- pacing

void AdsManager::Update() {
    // The last step usually passes zero, for example 0.010 - 0.016 = -0.006, which is why
    // readiness tests for <= 0. Unscaled time lets the cooldown run on while the game is paused.
    if (_delayInterstitial > 0) _delayInterstitial -= engine::Time::UnscaledDeltaTime();
}

// The special first delay holds only during the first launch and only until an interstitial has
// been counted; OnDisplayed reports that count to the data manager.
bool AdsManager::ShouldUseFirstInterDelay() const {
    HVManager* kit = hvManager();
    HVDataManager* data = kit ? kit->dataManager() : nullptr;
    const HVConfig& config = Config();
    return kit && data && kit->IsFirstTimeAppLaunched() && data->GetInterstitialsNb() == 0 &&
           config.useCustomFirstInterDelay && config.firstInterstitialDelay > 0;
}

float AdsManager::GetInterstitialDelay() const {
    // The order is first-launch delay, then override, then configured interval. With an interval
    // of 30, an override of -1 gives 30, an override of 10 gives 10 and an override of 0 gives no
    // cooldown; an active first delay of 60 beats them all.
    if (ShouldUseFirstInterDelay()) return Config().firstInterstitialDelay;
    if (delayInterstitialOverride >= 0) return delayInterstitialOverride;
    return Config().InterstitialInterval;
}

void AdsManager::ResetInterstitialDelay() { _delayInterstitial = GetInterstitialDelay(); }

bool AdsManager::RewardedResetsDelay() const {
    switch (rewardedResetDelayOverride) {
    case BooleanOverride::True:
        return true;
    case BooleanOverride::False:
        return false;
    case BooleanOverride::NoOverride:
        break;
    }
    return Config().rewardedResetDelay;
}

bool AdsManager::IsInterstitialAdReady(bool ignoreDelay) const {
    return _isEnableInterstitial && (_delayInterstitial <= 0 || ignoreDelay) &&
           Mediation().IsReady(Format::Interstitial, GetInterstitialKey());
}

// Adds the arming flag to the public readiness test, so IsInterstitialAdReady can be true while
// ShowInterstitial still declines its first call.
bool AdsManager::IsInterstitial(bool ignoreDelay) const {
    return _canDisplayInterstitial && IsInterstitialAdReady(ignoreDelay);
}

bool AdsManager::IsRewardedAdReady() const {
    return _isEnableRewarded && Mediation().IsReady(Format::Rewarded, GetRewardedKey());
}

// ---- showing

bool AdsManager::ShowInterstitial(std::function<void()> action, float delay, bool force) {
    // One attempt at a time: a second caller must not take the first one's callback.
    if (!_interstitialPending && IsInterstitial(force)) {
        // A delay of -1 shows at once without the overlay, 0 shows at once with it, and 1.5 puts
        // the overlay up and shows 1.5 seconds later.
        SetOverlay(delay >= 0);
        PauseMusic();
        _aInterstitial = std::move(action);
        // The callback and this flag are in place before the show, because a close or a display
        // failure ends the attempt through them.
        _interstitialPending = true;
        if (delay <= 0)
            _ShowInterstitial();
        else
            Invoke("_ShowInterstitial", delay);
        return true;
    }
    // Any declined call arms the manager, not just the first. `force` skips the cooldown but not
    // this arming, so a forced first call is declined too.
    _canDisplayInterstitial = true;
    if (action) action();
    return false;
}

void AdsManager::_ShowInterstitial() { Mediation().Show(Format::Interstitial, GetInterstitialKey()); }

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    if (!_rewardedPending && IsRewardedAdReady()) {
        _aRewarded = std::move(action);
        PauseMusic();
        // Cleared before the show, so a reward from an earlier video cannot count for this one.
        _finishRewarded = false;
        _rewardedPending = true;
        Mediation().Show(Format::Rewarded, GetRewardedKey());
        return true;
    }
    if (action)
        action(false);
    else
        DebugLogError("ShowRewarded needs a callback");
    return false;
}

void AdsManager::OnDisplayed(Format format) {
    bool rewarded = format == Format::Rewarded;
    bool& visible = rewarded ? _rewardedVisible : _interstitialVisible;
    // A repeated report would count one advertisement twice.
    if (visible) return;
    // Stays set until the hidden or displayFailed event, so the next advertisement of this format
    // is counted again.
    visible = true;
    TimeScaleOff();
    HVManager* kit = hvManager();
    if (AnalyticsManager* analytics = kit ? kit->analyticsManager() : nullptr)
        rewarded ? analytics->RewardedShow() : analytics->InterstitialShow();
    if (HVDataManager* data = kit ? kit->dataManager() : nullptr)
        rewarded ? data->IncrementRewardedsNb() : data->IncrementInterstitialsNb();
}

// The cooldown restarts after the callback, so an override the callback sets already applies to
// it. The view was counted at display, which by now normally ends the first-launch delay.
void AdsManager::OnInterstitialHidden() {
    _interstitialVisible = false;
    TimeScaleOn();
    LoadInterstitial();
    UnPauseMusic();
    SetOverlay(false);
    EndInterstitialAttempt();
    ResetInterstitialDelay();
}

void AdsManager::OnRewardedHidden() {
    _rewardedVisible = false;
    TimeScaleOn();
    LoadRewardedAd();
    UnPauseMusic();
    EndRewardedAttempt(_finishRewarded);
    // While the first-launch delay still applies, a rewarded video leaves the running cooldown
    // alone, whatever the setting says.
    if (RewardedResetsDelay() && !ShouldUseFirstInterDelay()) ResetInterstitialDelay();
}

// The caller's screen goes on only from its callback, so a failed display ends the attempt
// as a close would, without counting a view or restarting the cooldown.
void AdsManager::OnDisplayFailed(Format format) {
    bool rewarded = format == Format::Rewarded;
    if (rewarded)
        LoadRewardedAd();
    else
        LoadInterstitial();
    bool& visible = rewarded ? _rewardedVisible : _interstitialVisible;
    // A failure before any displayed report finds this false, and the time scale was then never
    // touched.
    if (visible) {
        visible = false;
        TimeScaleOn();
    }
    UnPauseMusic();
    if (rewarded) {
        // Passes false even if a reward event came in, since the display itself failed.
        EndRewardedAttempt(false);
    } else {
        SetOverlay(false);
        EndInterstitialAttempt();
    }
}

void AdsManager::EndInterstitialAttempt() {
    // Cleared before the callback runs, so the callback may ask for another interstitial.
    _interstitialPending = false;
    // Taken out first, so a repeated close cannot run it again.
    std::function<void()> action = std::exchange(_aInterstitial, {});
    if (!action) return;
    // An exception stops here, so OnInterstitialHidden still gets to restart the cooldown and
    // nothing escapes into the event that reported the close.
    try {
        action();
    } catch (const std::exception& e) {
        DebugLogError(std::string("Error during interstitial end callback: ") + e.what());
    } catch (...) {
        DebugLogError("Error during interstitial end callback: unknown exception");
    }
}

void AdsManager::EndRewardedAttempt(bool watched) {
    // The old value tells two cases apart when there is no callback: a real attempt started
    // without one is logged, while a stray close report is ignored silently.
    bool pending = std::exchange(_rewardedPending, false);
    std::function<void(bool)> action = std::exchange(_aRewarded, {});
    if (!action) {
        if (pending) DebugLogError("Error during rewarded end callback: no callback was given");
        return;
    }
    try {
        action(watched);
    } catch (const std::exception& e) {
        DebugLogError(std::string("Error during rewarded end callback: ") + e.what());
    } catch (...) {
        DebugLogError("Error during rewarded end callback: unknown exception");
    }
}

void AdsManager::SetOverlay(bool active) {
    if (iInterstitial) iInterstitial->GetGameObject()->SetActive(active);
}

void AdsManager::PauseMusic() {
    // Set even when there is no sound manager; it records that an attempt asked for the pause.
    _musicPaused = true;
    if (SoundManager* sound = hvManager() ? hvManager()->soundManager() : nullptr) sound->PauseMusic();
}

// Only a pause of ours is ended: a stray close report leaves the player's music as it is.
void AdsManager::UnPauseMusic() {
    if (!std::exchange(_musicPaused, false)) return;
    if (SoundManager* sound = hvManager() ? hvManager()->soundManager() : nullptr) sound->UnPauseMusic();
}

// The scale is restored only when this manager set it, so a close without a display (or a
// second close) cannot freeze the game at the saved 0.
void AdsManager::TimeScaleOff() {
    if (!Config().PauseGameDuringAd() || _timeScaleHeld) return;
    // Saved before the scale is set to 0. The held flag stops a second display from saving that 0:
    // a game at 1 saves 1, runs at 0 and returns to 1 on close.
    _onDisplayTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    _timeScaleHeld = true;
}

void AdsManager::TimeScaleOn() {
    if (!std::exchange(_timeScaleHeld, false)) return;
    engine::Time::SetTimeScale(_onDisplayTimeScale);
}

void AdsManager::DebugLogError(const std::string& message) {
    engine::Log::Error("[Zelmark - Ads] " + message);
}

// ---- revenue

void AdsManager::OnAdRevenuePaidEvent(Format format, const AdInfo& info) {
    AnalyticsManager* analytics = hvManager() ? hvManager()->analyticsManager() : nullptr;
    if (!analytics) return;
    AnalyticsManager::AdData data;
    // An invalid amount becomes 0 and the impression is still reported, unlike in
    // OnAdRevenuePaidEventFirebase, which drops it.
    data.revenue = std::isfinite(info.revenue) && info.revenue >= 0 ? static_cast<float>(info.revenue) : 0.0f;
    // The country comes from the mediation's current configuration, as the impression report is
    // not the source for it.
    data.country_code = Mediation().GetConfiguration().countryCode;
    data.network_name = info.networkName;
    data.network_placement = info.networkPlacement;
    data.placement = info.placement;
    data.ad_unit_id = info.adUnitIdentifier;
    data.creative_id = info.creativeIdentifier;
    switch (format) {
    case Format::Interstitial:
        analytics->AddInterstitialAdData(data);
        break;
    case Format::Rewarded:
        analytics->AddRewardedAdData(data);
        break;
    case Format::Banner:
        analytics->AddBannerAdData(data);
        break;
    }
}

void AdsManager::OnAdRevenuePaidEventFirebase(const AdInfo& info) {
    // A revenue that is not a number would stay in the buffer for good and spoil the stored copy.
    if (!std::isfinite(info.revenue) || info.revenue < 0) {
        DebugLogError("revenue report without a valid amount from " + info.networkName + "; not reported");
        return;
    }
    // Small amounts add up separately for each combination of format, network and country.
    std::string key = info.adFormat + info.networkName + Mediation().GetConfiguration().countryCode;
    double value = info.revenue;
    // With a threshold of 0.0001, reports of 0.00004 and 0.00004 leave 0.00008 in the buffer. A
    // third of 0.00005 makes 0.00013, so the entry is erased and the sum is sent as one event.
    if (auto held = _tooSmallRevenuesBF.find(key); held != _tooSmallRevenuesBF.end()) {
        value += held->second;
        if (value >= MIN_REPORTED_REVENUE) _tooSmallRevenuesBF.erase(held);
    }
    HVDataManager* data = hvManager() ? hvManager()->dataManager() : nullptr;
    if (value < MIN_REPORTED_REVENUE) {
        _tooSmallRevenuesBF[key] = value;
        // Stored at every change, so a held amount survives the end of the run.
        if (data) data->SetBrightfenRevenue(_tooSmallRevenuesBF);
        return;
    }
    // After a build-up, `value` is the whole sum, while the source and unit are those of the
    // impression that reached the threshold.
    engine::Json parameters = engine::Json::object();
    parameters["ad_platform"] = "AppLovin";
    parameters["ad_source"] = info.networkName;
    parameters["ad_unit_name"] = info.adUnitIdentifier;
    parameters["ad_format"] = info.adFormat;
    parameters["value"] = value;
    parameters["currency"] = "USD";
    engine::IAnalyticsService::Current().LogEvent("ad_impression", parameters);
    // The erased entry must leave the stored copy too, or the next run would load the amount and
    // report it again.
    if (data) data->SetBrightfenRevenue(_tooSmallRevenuesBF);
}

// ---- privacy

void AdsManager::DisplayGDPR() {
    // Users outside the consent region get the privacy page directly; inside it, the page is the
    // fallback when the consent dialog reports an error.
    if (Mediation().GetConfiguration().consentGeography != Service::ConsentGeography::Gdpr) {
        OpenPrivacyPage();
        return;
    }
    Mediation().ShowConsentFlowForExistingUser([](const std::optional<Service::ErrorInfo>& error) {
        if (error) OpenPrivacyPage();
    });
}

namespace {

std::string PrivacyPageSetting() {
    const char* value = std::getenv("HOLVANE_PRIVACY_URL");
    // A variable that is set but empty counts as unset. The text is copied into the returned
    // string, so the environment's pointer is not kept.
    return value && *value ? value : "https://www.zelmark-studio.com/privacy-policy";
}

} // namespace

// Read once during static initialisation, so a change to the variable takes effect at the next
// start.
const std::string AdsManager::DATA_PRIVACY_URL = PrivacyPageSetting();

void AdsManager::OpenPrivacyPage() { engine::ILinkService::Current().Open(DATA_PRIVACY_URL); }

} // namespace Holvane::Zelmark
