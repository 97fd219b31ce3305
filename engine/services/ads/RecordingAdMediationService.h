#pragma once
// A test fake of the mediation service: installs itself while it lives, keeps every call
// as a line of text, and raises the service's events when the test says so.
#include "engine/services/ads/IAdMediationService.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class RecordingAdMediationService final : public IAdMediationService {
public:
    RecordingAdMediationService();
    ~RecordingAdMediationService() override;
    RecordingAdMediationService(const RecordingAdMediationService&) = delete;
    RecordingAdMediationService& operator=(const RecordingAdMediationService&) = delete;

    void SetUserId(const std::string& userId) override;
    void SetVerboseLogging(bool enabled) override;
    void SetExtraParameter(const std::string& name, const std::string& value) override;
    void Initialize() override;
    Configuration GetConfiguration() const override { return configuration; }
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
    void ShowMediationDebugger() override { _calls.push_back("ShowMediationDebugger"); }

    // Every call in order, e.g. "Load INTER unit", "Show REWARDED unit",
    // "ExtraParameter disable_all_logs=true", "LocalExtraParameter INTER unit amazon_ad_response={...}".
    const std::vector<std::string>& Calls() const { return _calls; }
    // Calls that begin with `prefix`.
    int Count(const std::string& prefix) const;
    void ClearCalls() { _calls.clear(); }

    // Script. A load makes the unit ready unless told otherwise; a show uses it up.
    Configuration configuration{"US", ConsentGeography::Other};
    bool readyOnLoad = true;
    void SetReady(Format format, const std::string& unit, bool ready);
    void FinishInitialization();
    void RaiseLoaded(Format format, const std::string& unit);
    void FailLoad(Format format, const std::string& unit);
    void FailDisplay(Format format, const std::string& unit);
    void Display(Format format, const std::string& unit);
    void Reward(const std::string& unit);
    void Hide(Format format, const std::string& unit);
    void Click(Format format, const std::string& unit);
    void PayRevenue(Format format, const std::string& unit, double revenue,
                    const std::string& network = "Net");
    // Ends the last consent flow; false when none is open.
    bool FinishConsentFlow(const std::optional<ErrorInfo>& error);

    std::string userId;
    bool verboseLogging = false;
    std::map<std::string, std::string> extraParameters;
    // What the raised events carry, with the unit and the format name filled in.
    AdInfo info{"", "", "Net", "net-placement", "", "creative-1", 0.0};

private:
    AdInfo InfoFor(Format format, const std::string& unit) const;

    std::vector<std::string> _calls;
    std::set<std::pair<Format, std::string>> _ready;
    std::vector<ConsentDone> _consentFlows;
};

} // namespace engine
