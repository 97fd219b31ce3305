#pragma once
// The analytics manager as far as the game's start and finish of a level reach it: each
// accepted start opens a game record and each finish closes the last one. The advertising
// manager adds event counts and the paid impressions of each format.
#include "Zelmark/Scripts/BaseManager.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Holvane::Zelmark {

class AnalyticsManager : public BaseManager {
public:
    // The attribution record: empty (texts null) until the install's deep-link answer fills it.
    struct TenjinData {
        bool is_init = false;
        std::optional<std::string> advertising_id;
        std::optional<std::string> ad_network;
        std::optional<std::string> campaign_id;
        std::optional<std::string> campaign_name;
        std::optional<std::string> site_id;
        std::optional<std::string> referrer;
        std::optional<std::string> deferred_deeplink_url;
        bool clicked_tenjin_link = false;
        bool is_first_session = false;
    };

    struct GameRecord {
        int level = 0;
        bool finished = false;
        bool levelComplete = false;
        std::string data; // JSON text
    };

    // One paid advertisement impression.
    struct AdData {
        float revenue = 0.0f;
        std::string country_code;
        std::optional<std::string> currency; // never set
        std::string network_name;
        std::string ad_unit_id;
        std::string network_placement;
        std::string placement;
        std::string creative_id;
    };

    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, const std::string& data);

    const std::vector<GameRecord>& Games() const { return _games; }

    void InterstitialShow() { ++_eventCounts["interstitial_show"]; }
    void InterstitialClick() { ++_eventCounts["interstitial_click"]; }
    void RewardedShow() { ++_eventCounts["rewarded_show"]; }
    void RewardedClick() { ++_eventCounts["rewarded_click"]; }
    void BannerShow() { ++_eventCounts["banner_show"]; }
    void BannerClick() { ++_eventCounts["banner_click"]; }
    void AddInterstitialAdData(const AdData& data) { _adsInterstitial.push_back(data); }
    void AddRewardedAdData(const AdData& data) { _adsRewarded.push_back(data); }
    void AddBannerAdData(const AdData& data) { _adsBanner.push_back(data); }

    int EventCount(const std::string& name) const;
    const std::vector<AdData>& InterstitialAds() const { return _adsInterstitial; }
    const std::vector<AdData>& RewardedAds() const { return _adsRewarded; }
    const std::vector<AdData>& BannerAds() const { return _adsBanner; }

protected:
    void Awake() override;

private:
    std::vector<GameRecord> _games;
    std::map<std::string, int> _eventCounts;
    std::vector<AdData> _adsInterstitial;
    std::vector<AdData> _adsRewarded;
    std::vector<AdData> _adsBanner;
};

} // namespace Holvane::Zelmark
