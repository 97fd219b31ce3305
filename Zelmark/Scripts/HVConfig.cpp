/*
 * Registers the configuration's types with the engine's reflection and implements its few methods.
 * The registrations run as static initialisers, before any code asks for the asset; they tie each
 * text name to a member, so the store can fill an HVConfig and the inspector can show it. Marks on
 * the entries hide a field until its switch is on, or show it as read-only. ABVersion alone goes
 * through a getter and setter, because its value needs a range check. After loading, the methods
 * only read the object, and HVManager makes its changes in a copy.
 */
#include "Zelmark/Scripts/HVConfig.h"

#include "Zelmark/Scripts/ConditionalAttribute/HvBoolShowAttribute.h"
#include "Zelmark/Scripts/ConditionalAttribute/HvReadOnlyAttribute.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/platform/DeviceInfo.h"

namespace Holvane::Zelmark {

namespace {

// The inspector's read-only section: filled by the import of the game's settings.
const std::shared_ptr<const HvReadOnlyAttribute> readOnly = std::make_shared<HvReadOnlyAttribute>();

// Builds a mark that ties a field to the bool field named in the text. The name is a plain string,
// so renaming that bool's entry means changing the text here too; the compiler does not notice a
// mismatch.
std::shared_ptr<const HvBoolShowAttribute> ShowWhen(const char* boolField) {
    return std::make_shared<HvBoolShowAttribute>(boolField, true);
}

using Categories = HVConfig::HVLogCategories;
using Notification = HVConfig::Notification;

// The texts are the names under which the categories are known outside the code, separate from the
// C++ identifiers. A new category needs a line here as well as a free bit in the enum.
const auto regCategories = engine::ReflectEnum<Categories>("HVConfig.HVLogCategories")
                               .Value("ZMResourceLoad", Categories::ZMResourceLoad)
                               .Value("ZMRequests", Categories::ZMRequests)
                               .Value("ApplovinMax", Categories::ApplovinMax);

// Registered on its own because NotificationsAuto holds a list of these. The mark at the end
// belongs to numberBadge, the field just before it: a badge number matters only while optionBadge
// is on.
const auto regNotification = engine::Reflect<Notification>("HVConfig.Notification")
                                 .Field("key", &Notification::key)
                                 .Field("title", &Notification::title)
                                 .Field("message", &Notification::message)
                                 .Field("minutes", &Notification::minutes)
                                 .Field("repeats", &Notification::repeats)
                                 .Field("optionAlert", &Notification::optionAlert)
                                 .Field("optionSound", &Notification::optionSound)
                                 .Field("optionBadge", &Notification::optionBadge)
                                 .Field("numberBadge", &Notification::numberBadge)
                                 .Mark(ShowWhen("optionBadge"));

// The store's JSON numbers reach an unsigned 32-bit field through a double, which holds them exactly.
double ABVersionOf(const HVConfig& config) { return config.ABVersion; }

// Accepts a value only if it survives the trip to uint32_t and back. The range tests come first,
// since converting a double outside the target's range is undefined; NaN already fails the first
// one. So 7.0 is stored as 7, 2.5 becomes 2 and is refused as unequal, and -1 or 4294967296 never
// reaches the cast. A refused value leaves the old one in place, for example the default 1, and
// logs a warning.
void SetABVersion(HVConfig& config, double value) {
    if (value >= 0 && value <= 4294967295.0 && value == static_cast<double>(static_cast<uint32_t>(value)))
        config.ABVersion = static_cast<uint32_t>(value);
    else
        HVConfig::LogWarning(" ABVersion must be a whole number from 0 to 4294967295; keeping " +
                             std::to_string(config.ABVersion));
}

} // namespace

// The comma expression runs the whole registration for its effect and then yields true for the
// bool. Being the initialiser of a static member, it may name the private fields
// _transparentBannerBackground and _pauseGameDuringAd. It must stay below readOnly, which is
// initialised earlier in this same source and would still be null if used before. A new field
// needs an entry here too, as HVManager fills its run copy from this class information. Each Mark
// applies to the Field before it.
const bool HVConfig::_reflected =
    (engine::Reflect<HVConfig>("HVConfig")
         .Base<engine::Asset>()
         .Field("gameHvId", &HVConfig::gameHvId)
         .Field("Vibration", &HVConfig::Vibration)
         .Field("VibrationDebugLog", &HVConfig::VibrationDebugLog).Mark(ShowWhen("Vibration"))
         .Field("SoundEffect", &HVConfig::SoundEffect)
         .Field("SoundMusic", &HVConfig::SoundMusic)
         .Field("NotifAuthorizationAlert", &HVConfig::NotifAuthorizationAlert).Mark(readOnly)
         .Field("NotifAuthorizationBadge", &HVConfig::NotifAuthorizationBadge).Mark(readOnly)
         .Field("NotifAuthorizationSound", &HVConfig::NotifAuthorizationSound).Mark(readOnly)
         .Field("NotificationsAuto", &HVConfig::NotificationsAuto)
         .Property("ABVersion", &ABVersionOf, &SetABVersion)
         .Field("ABForcedSample", &HVConfig::ABForcedSample)
         .Field("ABSamples", &HVConfig::ABSamples)
         .Field("ABDebugLog", &HVConfig::ABDebugLog)
         .Field("UseBanners", &HVConfig::UseBanners)
         .Field("UseBannersInEditor", &HVConfig::UseBannersInEditor).Mark(ShowWhen("UseBanners"))
         .Field("TransparentBannerBackground", &HVConfig::_transparentBannerBackground).Mark(ShowWhen("UseBanners"))
         .Field("InterstitialInterval", &HVConfig::InterstitialInterval)
         .Field("rewardedResetDelay", &HVConfig::rewardedResetDelay)
         .Field("useCustomFirstInterDelay", &HVConfig::useCustomFirstInterDelay)
         .Field("firstInterstitialDelay", &HVConfig::firstInterstitialDelay).Mark(ShowWhen("useCustomFirstInterDelay"))
         .Field("PauseGameDuringAd", &HVConfig::_pauseGameDuringAd)
         .Field("activeLogs", &HVConfig::activeLogs)
         .Field("overrideSettingsWindow", &HVConfig::overrideSettingsWindow)
         .Field("newSettingsWindowTemplate", &HVConfig::newSettingsWindowTemplate).Mark(ShowWhen("overrideSettingsWindow"))
         .Field("Name", &HVConfig::Name).Mark(readOnly)
         .Field("FbAppId", &HVConfig::FbAppId).Mark(readOnly)
         .Field("FbClientToken", &HVConfig::FbClientToken).Mark(readOnly)
         .Field("appleId", &HVConfig::appleId).Mark(readOnly)
         .Field("MmpTenjin", &HVConfig::MmpTenjin).Mark(readOnly)
         .Field("AdMobAndroidAppId", &HVConfig::AdMobAndroidAppId).Mark(readOnly)
         .Field("AdMobIosAppId", &HVConfig::AdMobIosAppId).Mark(readOnly)
         .Field("IosInterstitial", &HVConfig::IosInterstitial).Mark(readOnly)
         .Field("IosRewarded", &HVConfig::IosRewarded).Mark(readOnly)
         .Field("IosBanner", &HVConfig::IosBanner).Mark(readOnly)
         .Field("AndroidInterstitial", &HVConfig::AndroidInterstitial).Mark(readOnly)
         .Field("AndroidRewarded", &HVConfig::AndroidRewarded).Mark(readOnly)
         .Field("AndroidBanner", &HVConfig::AndroidBanner).Mark(readOnly)
         .Field("AmazonIosAppID", &HVConfig::AmazonIosAppID).Mark(readOnly)
         .Field("AmazonIosInterstitial", &HVConfig::AmazonIosInterstitial).Mark(readOnly)
         .Field("AmazonIosRewarded", &HVConfig::AmazonIosRewarded).Mark(readOnly)
         .Field("AmazonIosBanner", &HVConfig::AmazonIosBanner).Mark(readOnly)
         .Field("AmazonAndroidAppID", &HVConfig::AmazonAndroidAppID).Mark(readOnly)
         .Field("AmazonAndroidInterstitial", &HVConfig::AmazonAndroidInterstitial).Mark(readOnly)
         .Field("AmazonAndroidRewarded", &HVConfig::AmazonAndroidRewarded).Mark(readOnly)
         .Field("AmazonAndroidBanner", &HVConfig::AmazonAndroidBanner).Mark(readOnly)
         // Names the two banner switches had in older assets, still read.
         .Field("BannerDisplayOnInit", &HVConfig::UseBanners)
         .Field("BannerDisplayOnInitEditor", &HVConfig::UseBannersInEditor),
     true);

// Passes on the engine's reference without a copy; nothing of it is kept in the asset.
const std::string& HVConfig::deviceKey() const { return engine::DeviceInfo::UniqueId(); }

// True when the two masks share at least one bit. With ZMResourceLoad and ApplovinMax active the
// mask is 1 | 4 = 5: asking for ZMRequests gives 5 & 2 = 0, false, and for ApplovinMax 5 & 4 = 4,
// true. A combined category therefore passes when just one of its parts is active.
bool HVConfig::HasLog(HVLogCategories category) const {
    return (static_cast<uint32_t>(activeLogs) & static_cast<uint32_t>(category)) != 0;
}

// The text is joined straight to the prefix, so a caller that wants a gap starts its message with
// a space, as SetABVersion does.
void HVConfig::LogWarning(std::string_view msg) {
    engine::Log::Warning("[Zelmark][CONFIG]" + std::string(msg));
}

// Hands back the result of the lookup as it is, with no check or message here.
std::shared_ptr<const HVConfig> HVConfig::Create() {
    return engine::Resources::Load<HVConfig>("HVConfigData");
}

} // namespace Holvane::Zelmark
