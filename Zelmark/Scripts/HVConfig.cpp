#include "Zelmark/Scripts/HVConfig.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/platform/DeviceInfo.h"

namespace Holvane::Zelmark {

namespace {

using Categories = HVConfig::HVLogCategories;
using Notification = HVConfig::Notification;

const auto regCategories = engine::ReflectEnum<Categories>("HVConfig.HVLogCategories")
                               .Value("ZMResourceLoad", Categories::ZMResourceLoad)
                               .Value("ZMRequests", Categories::ZMRequests)
                               .Value("ApplovinMax", Categories::ApplovinMax);

const auto regNotification = engine::Reflect<Notification>("HVConfig.Notification")
                                 .Field("key", &Notification::key)
                                 .Field("title", &Notification::title)
                                 .Field("message", &Notification::message)
                                 .Field("minutes", &Notification::minutes)
                                 .Field("repeats", &Notification::repeats)
                                 .Field("optionAlert", &Notification::optionAlert)
                                 .Field("optionSound", &Notification::optionSound)
                                 .Field("optionBadge", &Notification::optionBadge)
                                 .Field("numberBadge", &Notification::numberBadge);

// The store's JSON numbers reach an unsigned 32-bit field through a double, which holds them exactly.
double ABVersionOf(const HVConfig& config) { return config.ABVersion; }

void SetABVersion(HVConfig& config, double value) {
    if (value >= 0 && value <= 4294967295.0 && value == static_cast<double>(static_cast<uint32_t>(value)))
        config.ABVersion = static_cast<uint32_t>(value);
    else
        HVConfig::LogWarning(" ABVersion must be a whole number from 0 to 4294967295; keeping " +
                             std::to_string(config.ABVersion));
}

} // namespace

const bool HVConfig::_reflected =
    (engine::Reflect<HVConfig>("HVConfig")
         .Base<engine::Asset>()
         .Field("gameHvId", &HVConfig::gameHvId)
         .Field("Vibration", &HVConfig::Vibration)
         .Field("VibrationDebugLog", &HVConfig::VibrationDebugLog)
         .Field("SoundEffect", &HVConfig::SoundEffect)
         .Field("SoundMusic", &HVConfig::SoundMusic)
         .Field("NotifAuthorizationAlert", &HVConfig::NotifAuthorizationAlert)
         .Field("NotifAuthorizationBadge", &HVConfig::NotifAuthorizationBadge)
         .Field("NotifAuthorizationSound", &HVConfig::NotifAuthorizationSound)
         .Field("NotificationsAuto", &HVConfig::NotificationsAuto)
         .Property("ABVersion", &ABVersionOf, &SetABVersion)
         .Field("ABForcedSample", &HVConfig::ABForcedSample)
         .Field("ABSamples", &HVConfig::ABSamples)
         .Field("ABDebugLog", &HVConfig::ABDebugLog)
         .Field("UseBanners", &HVConfig::UseBanners)
         .Field("UseBannersInEditor", &HVConfig::UseBannersInEditor)
         .Field("TransparentBannerBackground", &HVConfig::_transparentBannerBackground)
         .Field("InterstitialInterval", &HVConfig::InterstitialInterval)
         .Field("rewardedResetDelay", &HVConfig::rewardedResetDelay)
         .Field("useCustomFirstInterDelay", &HVConfig::useCustomFirstInterDelay)
         .Field("firstInterstitialDelay", &HVConfig::firstInterstitialDelay)
         .Field("PauseGameDuringAd", &HVConfig::_pauseGameDuringAd)
         .Field("activeLogs", &HVConfig::activeLogs)
         .Field("overrideSettingsWindow", &HVConfig::overrideSettingsWindow)
         .Field("newSettingsWindowTemplate", &HVConfig::newSettingsWindowTemplate)
         .Field("Name", &HVConfig::Name)
         .Field("FbAppId", &HVConfig::FbAppId)
         .Field("FbClientToken", &HVConfig::FbClientToken)
         .Field("appleId", &HVConfig::appleId)
         .Field("MmpTenjin", &HVConfig::MmpTenjin)
         .Field("AdMobAndroidAppId", &HVConfig::AdMobAndroidAppId)
         .Field("AdMobIosAppId", &HVConfig::AdMobIosAppId)
         .Field("IosInterstitial", &HVConfig::IosInterstitial)
         .Field("IosRewarded", &HVConfig::IosRewarded)
         .Field("IosBanner", &HVConfig::IosBanner)
         .Field("AndroidInterstitial", &HVConfig::AndroidInterstitial)
         .Field("AndroidRewarded", &HVConfig::AndroidRewarded)
         .Field("AndroidBanner", &HVConfig::AndroidBanner)
         .Field("AmazonIosAppID", &HVConfig::AmazonIosAppID)
         .Field("AmazonIosInterstitial", &HVConfig::AmazonIosInterstitial)
         .Field("AmazonIosRewarded", &HVConfig::AmazonIosRewarded)
         .Field("AmazonIosBanner", &HVConfig::AmazonIosBanner)
         .Field("AmazonAndroidAppID", &HVConfig::AmazonAndroidAppID)
         .Field("AmazonAndroidInterstitial", &HVConfig::AmazonAndroidInterstitial)
         .Field("AmazonAndroidRewarded", &HVConfig::AmazonAndroidRewarded)
         .Field("AmazonAndroidBanner", &HVConfig::AmazonAndroidBanner)
         // Names the two banner switches had in older assets, still read.
         .Field("BannerDisplayOnInit", &HVConfig::UseBanners)
         .Field("BannerDisplayOnInitEditor", &HVConfig::UseBannersInEditor),
     true);

const std::string& HVConfig::deviceKey() const { return engine::DeviceInfo::UniqueId(); }

bool HVConfig::HasLog(HVLogCategories category) const {
    return (static_cast<uint32_t>(activeLogs) & static_cast<uint32_t>(category)) != 0;
}

void HVConfig::LogWarning(std::string_view msg) {
    engine::Log::Warning("[Zelmark][CONFIG]" + std::string(msg));
}

std::shared_ptr<const HVConfig> HVConfig::Create() {
    return engine::Resources::Load<HVConfig>("HVConfigData");
}

} // namespace Holvane::Zelmark
