/*
 * Records service calls as text and leaves the outcomes to the test. Load and Show change only the
 * call list and the ready set; events go out when the test calls a script method such as
 * RaiseLoaded, Display or Hide. Those methods check no order or readiness, so the test must raise
 * a plausible sequence itself. Raised ad details start from the shared info field.
 */
#include "engine/services/ads/RecordingAdMediationService.h"

namespace engine {

namespace {

// The format comes first, so Count("Show REWARDED") matches that format's shows for every unit.
std::string Key(IAdMediationService::Format format, const std::string& unit) {
    return std::string(IAdMediationService::FormatName(format)) + " " + unit;
}

} // namespace

RecordingAdMediationService::RecordingAdMediationService() { SetCurrent(this); }

RecordingAdMediationService::~RecordingAdMediationService() {
    // Steps down only if still current: if a second fake was installed after this one, destroying
    // this one leaves the second in place.
    if (&Current() == this) SetCurrent(nullptr);
}

void RecordingAdMediationService::SetUserId(const std::string& id) {
    userId = id;
    _calls.push_back("SetUserId " + id);
}

void RecordingAdMediationService::SetVerboseLogging(bool enabled) {
    verboseLogging = enabled;
    _calls.push_back(std::string("SetVerboseLogging ") + (enabled ? "true" : "false"));
}

void RecordingAdMediationService::SetExtraParameter(const std::string& name, const std::string& value) {
    extraParameters[name] = value;
    _calls.push_back("ExtraParameter " + name + "=" + value);
}

// Only recorded; listeners hear nothing until FinishInitialization raises the event.
void RecordingAdMediationService::Initialize() { _calls.push_back("Initialize"); }

void RecordingAdMediationService::Load(Format format, const std::string& unit) {
    _calls.push_back("Load " + Key(format, unit));
    // With readyOnLoad false, a unit that was already ready stays ready.
    if (readyOnLoad) _ready.insert({format, unit});
}

bool RecordingAdMediationService::IsReady(Format format, const std::string& unit) const {
    return _ready.contains({format, unit});
}

void RecordingAdMediationService::Show(Format format, const std::string& unit) {
    _calls.push_back("Show " + Key(format, unit));
    // Erasing a unit that was not ready does nothing, so such a show is still recorded.
    _ready.erase({format, unit});
}

void RecordingAdMediationService::SetLocalExtraParameter(Format format, const std::string& unit,
                                                         const std::string& name, const Json& value) {
    _calls.push_back("LocalExtraParameter " + Key(format, unit) + " " + name + "=" + Dump(value));
}

void RecordingAdMediationService::CreateBanner(const std::string& unit, BannerPosition) {
    _calls.push_back("CreateBanner " + unit);
}

void RecordingAdMediationService::SetBannerPlacement(const std::string& unit, const std::string& placement) {
    _calls.push_back("SetBannerPlacement " + unit + " " + placement);
}

void RecordingAdMediationService::ShowBanner(const std::string& unit) {
    _calls.push_back("ShowBanner " + unit);
}

void RecordingAdMediationService::HideBanner(const std::string& unit) {
    _calls.push_back("HideBanner " + unit);
}

void RecordingAdMediationService::ShowConsentFlowForExistingUser(ConsentDone done) {
    _calls.push_back("ConsentFlow");
    // Kept unanswered until FinishConsentFlow runs it.
    _consentFlows.push_back(std::move(done));
}

// Matches by plain prefix: "Load INTER a" also counts "Load INTER ab", and an empty prefix counts
// every call.
int RecordingAdMediationService::Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& call : _calls)
        n += call.starts_with(prefix);
    return n;
}

void RecordingAdMediationService::SetReady(Format format, const std::string& unit, bool ready) {
    if (ready)
        _ready.insert({format, unit});
    else
        _ready.erase({format, unit});
}

void RecordingAdMediationService::FinishInitialization() { initialized.Raise(configuration); }

IAdMediationService::AdInfo RecordingAdMediationService::InfoFor(Format format,
                                                                 const std::string& unit) const {
    // Works on a copy, so filling in the unit and format leaves the test's template unchanged for
    // the next event.
    AdInfo out = info;
    out.adUnitIdentifier = unit;
    out.adFormat = FormatName(format);
    return out;
}

// Does not make the unit ready; that comes from Load or SetReady.
void RecordingAdMediationService::RaiseLoaded(Format format, const std::string& unit) {
    Events(format).loaded.Raise(unit, InfoFor(format, unit));
}

void RecordingAdMediationService::FailLoad(Format format, const std::string& unit) {
    // Dropped before the event, so a handler that asks IsReady sees false, and one that loads
    // again at once keeps its new readiness.
    _ready.erase({format, unit});
    Events(format).loadFailed.Raise(unit, ErrorInfo{204, "no fill"});
}

void RecordingAdMediationService::FailDisplay(Format format, const std::string& unit) {
    Events(format).displayFailed.Raise(unit, ErrorInfo{-1, "display failed"}, InfoFor(format, unit));
}

void RecordingAdMediationService::Display(Format format, const std::string& unit) {
    Events(format).displayed.Raise(unit, InfoFor(format, unit));
}

void RecordingAdMediationService::Reward(const std::string& unit) {
    Events(Format::Rewarded).rewardReceived.Raise(unit, InfoFor(Format::Rewarded, unit));
}

void RecordingAdMediationService::Hide(Format format, const std::string& unit) {
    Events(format).hidden.Raise(unit, InfoFor(format, unit));
}

void RecordingAdMediationService::Click(Format format, const std::string& unit) {
    Events(format).clicked.Raise(unit, InfoFor(format, unit));
}

void RecordingAdMediationService::PayRevenue(Format format, const std::string& unit, double revenue,
                                             const std::string& network) {
    // The amount and network go on this copy only; later events carry the template's values again.
    AdInfo paid = InfoFor(format, unit);
    paid.revenue = revenue;
    paid.networkName = network;
    Events(format).revenuePaid.Raise(unit, paid);
}

bool RecordingAdMediationService::FinishConsentFlow(const std::optional<ErrorInfo>& error) {
    if (_consentFlows.empty()) return false;
    // Taken off the list before it runs, since the callback may open another flow: that push could
    // move the stored callbacks, and a later pop would remove the new one. An empty callback still
    // counts as a finished flow.
    ConsentDone done = std::move(_consentFlows.back());
    _consentFlows.pop_back();
    if (done) done(error);
    return true;
}

} // namespace engine
