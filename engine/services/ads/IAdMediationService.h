#pragma once
// The advertisement-mediation service: interstitials, rewarded videos and a banner, with
// their load, display, close, reward, click and revenue events, and the consent flow.
// Every event is raised on the frame thread. The kit talks to whichever service is
// current; tests swap in a recording fake.
#include "engine/core/Event.h"
#include "engine/core/Json.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class IAdMediationService {
public:
    enum class Format { Interstitial, Rewarded, Banner };
    enum class ConsentGeography { Unknown, Gdpr, Other };
    enum class BannerPosition { BottomCenter };

    struct Configuration {
        std::string countryCode;
        ConsentGeography consentGeography = ConsentGeography::Unknown;
    };

    // What the service says about one advertisement.
    struct AdInfo {
        std::string adUnitIdentifier;
        std::string adFormat;
        std::string networkName;
        std::string networkPlacement;
        std::string placement;
        std::string creativeIdentifier;
        double revenue = 0.0; // dollars
    };

    struct ErrorInfo {
        int code = 0;
        std::string message;
    };

    // One format's events; each carries the unit first.
    struct FormatEvents {
        Event<const std::string&, const AdInfo&> loaded;
        Event<const std::string&, const ErrorInfo&> loadFailed;
        Event<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
        Event<const std::string&, const AdInfo&> displayed;
        Event<const std::string&, const AdInfo&> hidden;
        Event<const std::string&, const AdInfo&> clicked;
        Event<const std::string&, const AdInfo&> revenuePaid;
        Event<const std::string&, const AdInfo&> rewardReceived; // rewarded videos only
    };

    using ConsentDone = std::function<void(const std::optional<ErrorInfo>& error)>;

    virtual ~IAdMediationService() = default;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void SetExtraParameter(const std::string& name, const std::string& value) = 0;
    // Raises `initialized` once the service is ready.
    virtual void Initialize() = 0;
    virtual Configuration GetConfiguration() const = 0;

    // Interstitials and rewarded videos.
    virtual void Load(Format format, const std::string& unit) = 0;
    virtual bool IsReady(Format format, const std::string& unit) const = 0;
    virtual void Show(Format format, const std::string& unit) = 0;
    // Any format, the banner included.
    virtual void SetLocalExtraParameter(Format format, const std::string& unit, const std::string& name,
                                        const Json& value) = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerPlacement(const std::string& unit, const std::string& placement) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    // The consent dialog for a user who has already been asked once.
    virtual void ShowConsentFlowForExistingUser(ConsentDone done) = 0;
    // The service's own debugging screen: its units, their load state and revenue.
    virtual void ShowMediationDebugger() = 0;

    Event<const Configuration&> initialized;
    FormatEvents& Events(Format format);

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static IAdMediationService& Current();
    static void SetCurrent(IAdMediationService* service);
    static const char* FormatName(Format format);

private:
    FormatEvents _interstitial;
    FormatEvents _rewarded;
    FormatEvents _banner;
};

} // namespace engine
