#pragma once
// The mediation stand-in of the desktop build. Units named "desktop-..." load after a short
// wait; a shown advertisement is a full-screen placeholder with a countdown and a close
// button; the banner is a strip at the bottom. It reports load, display, close, reward,
// revenue and banner refreshes as a network would, always on the frame thread.
#include "engine/core/Ref.h"
#include "engine/services/ads/IAdMediationService.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Button;
class GameObject;
class Text;

class DesktopAdMediationService final : public IAdMediationService {
public:
    static constexpr std::string_view UNIT_PREFIX = "desktop-";
    static constexpr double LOAD_SECONDS = 0.5;
    static constexpr double INTERSTITIAL_SECONDS = 5.0; // until the close button shows
    static constexpr double REWARDED_SECONDS = 5.0;     // until the reward
    static constexpr double BANNER_REFRESH_SECONDS = 30.0;
    static constexpr double INTERSTITIAL_REVENUE = 0.0002;
    static constexpr double REWARDED_REVENUE = 0.0005;
    static constexpr double BANNER_REVENUE = 0.00003;

    void SetUserId(const std::string& userId) override;
    void SetVerboseLogging(bool enabled) override { _verbose = enabled; }
    void SetExtraParameter(const std::string& name, const std::string& value) override;
    void Initialize() override;
    Configuration GetConfiguration() const override;
    void Load(Format format, const std::string& unit) override;
    bool IsReady(Format format, const std::string& unit) const override;
    void Show(Format format, const std::string& unit) override;
    void SetLocalExtraParameter(Format format, const std::string& unit, const std::string& name,
                                const Json& value) override;
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerPlacement(const std::string& unit, const std::string& placement) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void ShowConsentFlowForExistingUser(ConsentDone done) override;
    // A panel over everything: each unit asked for so far with its load state, its last
    // revenue and a button that loads it now; a close button.
    void ShowMediationDebugger() override;
    GameObject* DebuggerPanel() const;

    // With no one to press close (a headless run), a placeholder closes itself when its
    // countdown ends; a rewarded video has then been watched.
    void SetAutoClose(bool on) { _autoClose = on; }
    // The placeholder on screen, and the banner strip; null when there is none.
    GameObject* Placeholder() const;
    GameObject* BannerStrip() const;

    // "en_GB.UTF-8" -> "GB"; "US" when the locale names no country.
    static std::string CountryFromLocale(const char* locale);

private:
    // One instance, the default service: its frame hooks live as long as the program.
    friend class IAdMediationService;
    DesktopAdMediationService() = default;

    struct Due {
        double at;
        std::function<void()> run;
    };
    struct Showing {
        Format format = Format::Interstitial;
        std::string unit;
        double shownAt = 0.0;
        bool countdownDone = false;
        Ref<GameObject> root;
        Ref<Text> countdown;
        Ref<GameObject> close;
    };

    static double Now();
    static bool Accepts(const std::string& unit);
    AdInfo InfoFor(Format format, const std::string& unit, double revenue) const;
    void After(double seconds, std::function<void()> run);
    void Tick();
    void Reset();
    void OpenPlaceholder(Format format, const std::string& unit);
    void TickPlaceholder(double now);
    void ClosePlaceholder();
    void BuildBannerStrip();
    void BannerLoaded();
    void Debug(const std::string& text) const;
    void RefreshDebugger();
    void CloseDebugger();

    struct UnitState {
        bool loading = false;
        double lastRevenue = 0.0;
        Ref<Text> row;
    };

    bool _hooked = false;
    bool _verbose = false;
    bool _autoClose = false;
    std::vector<Due> _due;
    std::set<std::pair<Format, std::string>> _ready;
    bool _hasShowing = false;
    Showing _showing;
    std::string _bannerUnit;
    bool _bannerShown = false;
    double _bannerNextRefresh = 0.0;
    Ref<GameObject> _bannerStrip;
    std::map<std::pair<Format, std::string>, UnitState> _units;
    Ref<GameObject> _debugger;
};

} // namespace engine
