#pragma once
// The kit's advertising: starts the mediation and pre-bid services, loads and reloads the
// interstitial, the rewarded video and the bottom banner, paces interstitials with a
// real-time cooldown, pauses the music and (when configured) the game while a full-screen
// advertisement is up, and reports every paid impression to analytics.
#include "Zelmark/Scripts/BaseManager.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/services/ads/IAdMediationService.h"
#include "engine/services/ads/IPreBidService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class UiImage;
}

namespace Holvane::Zelmark {

class HVConfig;

class AdsManager : public BaseManager {
public:
    enum class BooleanOverride { NoOverride = 0, True = 1, False = 2 };
    using Format = engine::IAdMediationService::Format;
    using AdInfo = engine::IAdMediationService::AdInfo;

    // The studio's privacy-policy page; a setting, from HOLVANE_PRIVACY_URL when set.
    static const std::string DATA_PRIVACY_URL;
    // Below this many dollars an impression waits in the small-revenue buffer.
    static constexpr double MIN_REPORTED_REVENUE = 0.0001;
    static constexpr float LOAD_RETRY_SECONDS = 2.0f;
    // Real seconds a first load waits for its pre-bid answer before it goes on without one.
    static constexpr float PRE_BID_TIMEOUT_SECONDS = 8.0f;

    // Set in the kit template.
    engine::Ref<engine::UiImage> iInterstitial; // from a show with a delay of 0 or more until its close
    engine::Ref<engine::UiImage> iBanner;       // background behind the banner
    BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;
    // The debug window's interstitial interval; negative: none. Read at the next cooldown restart.
    float delayInterstitialOverride = -1.0f;

    // The first call of a run only arms the manager. The action runs once: when the
    // interstitial closes (or fails to show), or at once when none is shown.
    bool ShowInterstitial(std::function<void()> action = {}, float delay = -1.0f, bool force = false);
    // The action runs once with whether the video was watched to the end; at once with
    // false when none is ready.
    bool ShowRewarded(std::function<void(bool)> action);
    bool IsInterstitialAdReady(bool ignoreDelay = false) const;
    bool IsRewardedAdReady() const;
    bool IsRewardBasedVideo() const { return IsRewardedAdReady(); }
    bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }
    void ResetInterstitialDelay();
    float delayInterstitial() const { return _delayInterstitial; }

    void HideBanner(bool hide);
    BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
    void SetBannerTransparencyOverride(BooleanOverride value);
    // The privacy page, or the consent dialog for a user in the consent region.
    void DisplayGDPR();
    std::string GetAppTrackingStatus() const { return ""; }

protected:
    void Awake() override;
    void Update() override;

private:
    static const bool _reflected;

    const HVConfig& Config() const;
    static engine::IAdMediationService& Mediation() { return engine::IAdMediationService::Current(); }
    const std::string& GetInterstitialKey() const;
    const std::string& GetRewardedKey() const;
    const std::string& GetBannerKey() const;
    const std::string& GetAmazonAppID() const;
    const std::string& GetAmazonInterstitialKey() const;
    const std::string& GetAmazonRewardedKey() const;
    const std::string& GetAmazonBannerKey() const;

    // Start-up and loading.
    void InitMax();
    void InitAmazon();
    void OnSdkInitializedEvent(const engine::IAdMediationService::Configuration& configuration);
    void InitAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void SubscribeFullScreen(Format format);
    void LoadInterstitial();
    void LoadRewardedAd();
    void RetryLoad(Format format);
    // Asks for one bid, hands its answer to the mediation unit, then runs `then` once.
    engine::IPreBidService::Request RequestPreBid(engine::IPreBidService::Kind kind, int width, int height,
                                                  const std::string& slot, Format format,
                                                  const std::string& unit, std::function<void()> then);
    engine::Routine PreBidTimeout(std::shared_ptr<bool> answered, std::function<void()> giveUp);
    void InitializeBannerAds();
    void RequestAmazonBanner();
    void CreateMaxBanner();
    void SetBannerTransparency();

    // Showing and closing.
    float GetInterstitialDelay() const;
    bool ShouldUseFirstInterDelay() const;
    bool IsInterstitial(bool ignoreDelay = false) const;
    bool RewardedResetsDelay() const;
    void _ShowInterstitial();
    void OnDisplayed(Format format);
    void OnInterstitialHidden();
    void OnRewardedHidden();
    void OnDisplayFailed(Format format);
    void EndInterstitialAttempt();
    void EndRewardedAttempt(bool watched);
    void SetOverlay(bool active);
    void PauseMusic();
    void UnPauseMusic();
    void TimeScaleOff();
    void TimeScaleOn();
    static void DebugLogError(const std::string& message);

    // Revenue.
    void OnAdRevenuePaidEvent(Format format, const AdInfo& info);
    void OnAdRevenuePaidEventFirebase(const AdInfo& info);
    static void OpenPrivacyPage();

    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
    std::function<void(bool)> _aRewarded;
    std::function<void()> _aInterstitial;
    bool _finishRewarded = false;
    float _delayInterstitial = 0.0f;
    BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
    bool _isEnableRewarded = false;
    bool _isEnableInterstitial = false;
    bool _isEnableBanner = false;
    bool _canDisplayInterstitial = false;
    std::optional<engine::IAdMediationService::Configuration> _sdkConfiguration;
    float _onDisplayTimeScale = 0.0f;
    std::map<std::string, double> _tooSmallRevenuesBF;
    bool isInterstitialFirstLoad = true;
    bool isRewardedFirstLoad = true;
    std::optional<engine::IPreBidService::Request> interstitialAdRequest;
    std::optional<engine::IPreBidService::Request> rewardedAdRequest;
    std::optional<engine::IPreBidService::Request> bannerAdRequest;
    engine::IPreBidService::NetworkInfo _adNetworkInfo{"AppLovin"};

    // From a show request until its close or display failure.
    bool _interstitialPending = false;
    bool _rewardedPending = false;
    bool _timeScaleHeld = false;
    bool _musicPaused = false; // by this manager
};

} // namespace Holvane::Zelmark
