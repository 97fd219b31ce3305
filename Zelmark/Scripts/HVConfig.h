/*
 * Holds the settings as plain members whose initialisers apply until stored values replace them.
 * The group under CONFIG is edited by hand, while the one under AUTO IMPORT is marked read-only in
 * the inspector. Managers reach the object through HVManager's pointer to const, so they read the
 * fields directly but cannot change them. Log categories are bits of one mask, combined with
 * operator| and tested with HasLog.
 */
#pragma once
// The kit's configuration: switches, advertisement units, intervals, A/B samples and log
// categories. One asset, "HVConfigData", referenced by the kit template.
#include "engine/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
// A forward declaration is enough here, since the class only holds a shared_ptr to it.
class Template;
}

namespace Holvane::Zelmark {

class HVConfig final : public engine::Asset {
public:
    // Each value is a separate bit, so that several fit in activeLogs; the next free one is 8.
    enum class HVLogCategories : uint32_t {
        ZMResourceLoad = 1,
        ZMRequests = 2,
        ApplovinMax = 4,
    };

    // One entry of NotificationsAuto. An entry that sets only its texts has alert, sound and badge
    // on and does not repeat.
    struct Notification {
        std::string key;
        std::string title;
        std::string message;
        int minutes = 0;
        bool repeats = false;
        bool optionAlert = true;
        bool optionSound = true;
        bool optionBadge = true;
        int numberBadge = 0;
    };

    static constexpr std::string_view VERSION = "2.11.1";

    // CONFIG
    std::string gameHvId;
    bool Vibration = false;
    bool VibrationDebugLog = false;
    bool SoundEffect = false;
    bool SoundMusic = false;
    bool NotifAuthorizationAlert = true;
    bool NotifAuthorizationBadge = true;
    bool NotifAuthorizationSound = true;
    std::vector<Notification> NotificationsAuto;
    // Stored data reaches this through a setter that refuses fractions and values outside the
    // 32-bit range, keeping the previous number.
    uint32_t ABVersion = 1;
    std::string ABForcedSample;
    std::vector<std::string> ABSamples;
    bool ABDebugLog = true;
    bool UseBanners = true;
    bool UseBannersInEditor = true;
    bool TransparentBannerBackground() const { return _transparentBannerBackground; }
    float InterstitialInterval = 20;
    bool rewardedResetDelay = false;
    bool useCustomFirstInterDelay = false;
    // Shown in the inspector only while useCustomFirstInterDelay is on, but it keeps its value
    // when that is off, so code has to test the switch as well.
    float firstInterstitialDelay = 300;
    bool PauseGameDuringAd() const { return _pauseGameDuringAd; }
    // Empty braces give 0, which matches no category; HVManager resets the field to the same state
    // outside debug builds.
    HVLogCategories activeLogs{};
    bool overrideSettingsWindow = false;
    std::shared_ptr<const engine::Template> newSettingsWindowTemplate;

    // AUTO IMPORT
    std::string Name;
    std::string FbAppId;
    std::string FbClientToken;
    std::string appleId;
    bool MmpTenjin = true;
    std::string AdMobAndroidAppId;
    std::string AdMobIosAppId;
    std::string IosInterstitial, IosRewarded, IosBanner;
    std::string AndroidInterstitial, AndroidRewarded, AndroidBanner;
    std::string AmazonIosAppID, AmazonIosInterstitial, AmazonIosRewarded, AmazonIosBanner;
    std::string AmazonAndroidAppID, AmazonAndroidInterstitial, AmazonAndroidRewarded, AmazonAndroidBanner;

    // The device's identifier for this application; the same on every run.
    const std::string& deviceKey() const;
    bool HasLog(HVLogCategories category) const;
    static void LogWarning(std::string_view msg);
    // The asset "HVConfigData" from the store; the kit itself uses its template's reference.
    static std::shared_ptr<const HVConfig> Create();

private:
    // Exists for its initialiser, which registers the class and, as a member, can reach the
    // private fields below.
    static const bool _reflected;
    bool _transparentBannerBackground = false;
    bool _pauseGameDuringAd = true;
};

// Needed because a scoped enum has no built-in |. ZMResourceLoad | ApplovinMax gives 5, which has
// no enumerator but is valid, as the enum's underlying type is fixed.
constexpr HVConfig::HVLogCategories operator|(HVConfig::HVLogCategories a, HVConfig::HVLogCategories b) {
    return static_cast<HVConfig::HVLogCategories>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

} // namespace Holvane::Zelmark
