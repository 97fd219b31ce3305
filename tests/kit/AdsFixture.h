#pragma once
// The kit with its advertising manager over recording mediation, pre-bid and link services,
// three units configured ("inter", "rewarded", "banner"), the overlay and banner background
// images linked as the kit template links them, and music playing.
#include "KitFixture.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"
#include "Zelmark/Scripts/Sound/SoundResourcesManager.h"

#include "engine/TempStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/services/ads/RecordingPreBidService.h"
#include "engine/services/links/RecordingLinkService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"

#include <string>
#include <vector>

namespace kit_test {

using Format = engine::IAdMediationService::Format;
inline const std::string INTER = "inter";
inline const std::string REWARDED = "rewarded";
inline const std::string BANNER = "banner";

// A configuration read from asset text, for the switches that only an asset sets.
inline std::shared_ptr<HVConfig> ConfigFromAsset(const std::string& fields) {
    engine::test::TempStore store;
    store.Write("Config.json", R"({"type": "HVConfig", "fields": )" + fields + "}");
    return std::const_pointer_cast<HVConfig>(engine::Resources::Load<HVConfig>("Config"));
}

class AdsTest : public KitTest {
protected:
    AdsTest() {
        h.SetDt(0.1);
        ConfigureAds(config);
    }

    static void ConfigureAds(const std::shared_ptr<HVConfig>& c) {
        c->SoundMusic = true;
        c->AndroidInterstitial = INTER;
        c->AndroidRewarded = REWARDED;
        c->AndroidBanner = BANNER;
    }

    // Creates the kit and runs its first frame; the mediation service is not ready yet.
    void StartAds() {
        BuildKitObject(config, true, [this](engine::GameObject& kit) {
            kit.AddComponent<SoundManager>()->pfSoundElement =
                engine::Resources::Load<engine::Template>("Sounds/SoundElement");
            auto* ads = kit.AddComponent<AdsManager>();
            engine::GameObject* canvas = engine::GameObject::Create("AdsCanvas", &kit);
            canvas->AddComponent<engine::Canvas>();
            overlay = engine::GameObject::Create("Interstitial", canvas)->AddComponent<engine::UiImage>();
            background =
                engine::GameObject::Create("BannerBackground", canvas)->AddComponent<engine::UiImage>();
            ads->iInterstitial = overlay.Get();
            ads->iBanner = background.Get();
        });
        h.Step();
        SoundManager& sound = *Kit().soundManager();
        Kit()
            .GetGameObject()
            ->FindChild("SoundResourcesManager")
            ->GetComponent<SoundResourcesManager>()
            ->musics["Theme"] =
            engine::AudioClip::FromSamples("Theme", 1000, 1, std::vector<int16_t>(1000, 1));
        sound.PlayMusic("Theme");
    }
    // Started, the service ready, every format loaded.
    void StartReady() {
        StartAds();
        mediation.FinishInitialization();
    }
    AdsManager& Ads() { return *Kit().adsManager(); }
    bool MusicPaused() { return Kit().soundManager()->GetMusicAudiosource()->IsPaused(); }

    void RunOutCooldown() { h.StepSeconds(Ads().delayInterstitial() + 0.2); }
    // Runs the cooldown out and spends the arming call.
    void ArmAndRunOut() {
        Ads().ShowInterstitial();
        RunOutCooldown();
    }
    void Watch(Format format, const std::string& unit, bool toTheEnd = true) {
        mediation.Display(format, unit);
        if (toTheEnd && format == Format::Rewarded) mediation.Reward(unit);
        mediation.Hide(format, unit);
    }

    engine::RecordingAdMediationService mediation;
    engine::RecordingPreBidService preBid;
    engine::RecordingLinkService links;
    engine::Ref<engine::UiImage> overlay;
    engine::Ref<engine::UiImage> background;
};

} // namespace kit_test
