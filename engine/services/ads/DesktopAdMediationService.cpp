/*
 * Plays the part of an ad network on desktop, answering requests with timed events and placeholder
 * UI. Requests queue callbacks through After; Tick runs those that are due, then advances the open
 * placeholder, the debugger text and the banner refresh. A full-screen ad must be loaded before it
 * is shown: Load puts its format and unit in _ready, Show takes it out, and closing the
 * placeholder raises hidden. _units keeps the loading flag and last revenue that the debugger
 * displays.
 */
#include "engine/services/ads/DesktopAdMediationService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// The debugger canvas uses this plus one, 30001, and the banner 29000, so the three keep a fixed
// order when they are open together.
constexpr int PLACEHOLDER_ORDER = 30000;
constexpr int BANNER_ORDER = 29000;
const Color kBackdrop{0.08f, 0.09f, 0.12f, 1.0f};
const Color kBannerColor{0.18f, 0.2f, 0.26f, 1.0f};

// Rounds up, so a countdown does not read 0 while time is left: 2.1 seconds gives 3 and 0.4 gives
// 1.
std::string Whole(double seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))); }

} // namespace

// Due times, the countdown and the banner refresh are all measured on this one clock.
double DesktopAdMediationService::Now() { return Runtime::Clock().Now(); }

// The prefix alone decides whether a load succeeds, and the match is case-sensitive.
bool DesktopAdMediationService::Accepts(const std::string& unit) { return unit.starts_with(UNIT_PREFIX); }

// Takes the two letters after the first underscore, in upper case: "de_at.UTF-8" gives "AT". Null,
// "C", the too short "en_G" and "es_419", where digits follow, all give "US".
std::string DesktopAdMediationService::CountryFromLocale(const char* locale) {
    std::string text = locale ? locale : "";
    size_t sep = text.find('_');
    if (sep == std::string::npos || sep + 3 > text.size()) return "US";
    std::string country = text.substr(sep + 1, 2);
    for (char& c : country) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return "US";
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return country;
}

void DesktopAdMediationService::Debug(const std::string& text) const {
    if (_verbose) Log::Debug("[Ads stand-in] " + text);
}

// Revenue is a parameter because only the revenuePaid events carry an amount; the other events
// pass 0.
IAdMediationService::AdInfo DesktopAdMediationService::InfoFor(Format format, const std::string& unit,
                                                               double revenue) const {
    return AdInfo{unit, FormatName(format), "Desktop", "desktop-placement", "", "desktop-creative", revenue};
}

// Work queued here waits for a Tick even with a delay of 0, so a request returns before its events
// are raised. The hooks go in on first use and only once, as a second pair would tick twice per
// frame. They capture this, so the service has to live as long as the runtime can call them.
void DesktopAdMediationService::After(double seconds, std::function<void()> run) {
    if (!_hooked) {
        _hooked = true;
        Runtime::AddHook(FramePhase::Events, [this] { Tick(); });
        Runtime::AddHook(FramePhase::Reset, [this] { Reset(); });
    }
    _due.push_back({Now() + seconds, std::move(run)});
}

void DesktopAdMediationService::Tick() {
    double now = Now();
    // Work that comes due while delivering waits for the next frame.
    std::vector<Due> ready;
    // Due entries are moved out before any runs, because a callback may call After and grow _due
    // while it is being walked. Those ready in the same Tick run in the order they were queued,
    // not by due time.
    std::erase_if(_due, [&](Due& d) {
        if (d.at > now) return false;
        ready.push_back(std::move(d));
        return true;
    });
    for (auto& d : ready)
        d.run();
    // Comes after the callbacks, so the displayed event queued by Show goes out before a reward
    // does.
    if (_hasShowing) TickPlaceholder(now);
    if (_debugger) RefreshDebugger();
    // While the banner is hidden the deadline simply passes, and the first Tick after it is shown
    // again refreshes it at once.
    if (_bannerShown && !_bannerUnit.empty() && now >= _bannerNextRefresh) BannerLoaded();
}

// Drops queued callbacks along with the state they would act on, and raises no hidden event for an
// ad that was open. _hooked stays set, so a later After does not add the hooks again.
void DesktopAdMediationService::Reset() {
    _due.clear();
    _ready.clear();
    _hasShowing = false;
    _showing = {};
    _bannerUnit.clear();
    _bannerShown = false;
    _bannerStrip = nullptr;
    _units.clear();
    _debugger = nullptr;
}

// The user id is the device's identifier: it stays out of the log.
void DesktopAdMediationService::SetUserId(const std::string&) {}

void DesktopAdMediationService::SetExtraParameter(const std::string& name, const std::string& value) {
    Debug("extra parameter " + name + "=" + value);
}

// Listeners can still subscribe right after this call, since initialized is raised from a later
// Tick.
void DesktopAdMediationService::Initialize() {
    After(LOAD_SECONDS, [this] {
        Debug("ready");
        initialized.Raise(GetConfiguration());
    });
}

IAdMediationService::Configuration DesktopAdMediationService::GetConfiguration() const {
    return {CountryFromLocale(std::getenv("LANG")), ConsentGeography::Other};
}

void DesktopAdMediationService::Load(Format format, const std::string& unit) {
    // Indexing creates the record on a unit's first load, which is how the debugger comes to list
    // it, even if the load then fails.
    _units[{format, unit}].loading = true;
    After(LOAD_SECONDS, [this, format, unit] {
        _units[{format, unit}].loading = false;
        if (!Accepts(unit)) {
            Debug(std::string("no fill for ") + FormatName(format) + " " + unit);
            Events(format).loadFailed.Raise(unit, ErrorInfo{204, "the desktop stand-in knows no such unit"});
            return;
        }
        // Marked ready before the event goes out, so a loaded listener can call Show straight
        // away.
        _ready.insert({format, unit});
        Events(format).loaded.Raise(unit, InfoFor(format, unit, 0.0));
    });
}

bool DesktopAdMediationService::IsReady(Format format, const std::string& unit) const {
    return _ready.contains({format, unit});
}

void DesktopAdMediationService::Show(Format format, const std::string& unit) {
    // One full-screen ad at a time. A request made while another is open fails with displayFailed
    // but leaves the unit's ready state alone, so it can be shown later without a new load.
    if (_hasShowing || !IsReady(format, unit)) {
        After(0.0, [this, format, unit] {
            Events(format).displayFailed.Raise(unit, ErrorInfo{-23, "nothing ready to show"},
                                               InfoFor(format, unit, 0.0));
        });
        return;
    }
    // One load pays for one showing: the unit is not ready again until the next Load completes.
    _ready.erase({format, unit});
    OpenPlaceholder(format, unit);
    double revenue = format == Format::Rewarded ? REWARDED_REVENUE : INTERSTITIAL_REVENUE;
    // The displayed event always precedes revenuePaid, and lastRevenue is stored before both, so
    // the debugger agrees with what listeners are told.
    After(0.0, [this, format, unit, revenue] {
        _units[{format, unit}].lastRevenue = revenue;
        Events(format).displayed.Raise(unit, InfoFor(format, unit, 0.0));
        Events(format).revenuePaid.Raise(unit, InfoFor(format, unit, revenue));
    });
}

void DesktopAdMediationService::SetLocalExtraParameter(Format format, const std::string& unit,
                                                       const std::string& name, const Json&) {
    // Only the parameter's name is logged; its value is left out.
    Debug(std::string("local extra parameter ") + FormatName(format) + " " + unit + " " + name);
}

void DesktopAdMediationService::OpenPlaceholder(Format format, const std::string& unit) {
    bool rewarded = format == Format::Rewarded;
    Canvas* canvas = UiFactory::CreateCanvas("AdPlaceholder");
    canvas->SetSortingOrder(PLACEHOLDER_ORDER);
    GameObject* root = canvas->GetGameObject();
    // The ad has to survive a scene change beneath it, or its countdown and close button would
    // vanish before hidden is raised.
    Object::DontDestroyOnLoad(root);
    UiImage* backdrop = root->AddComponent<UiImage>();
    backdrop->SetColor(kBackdrop);

    Text* title = UiFactory::CreateText(root, "Title", rewarded ? "Rewarded video" : "Advertisement", 96.0f);
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetColor(Color::White);
    RectTransform::Of(title->GetGameObject())->SetAnchoredPosition({0.0f, 200.0f});
    Text* countdown = UiFactory::CreateText(root, "Countdown", "", 64.0f);
    countdown->SetAlignment(TextAnchor::MiddleCenter);
    countdown->SetColor(Color::White);

    Button* close = UiFactory::CreateButton(root, "Close", rewarded ? "Skip" : "Close");
    auto* rt = RectTransform::Of(close->GetGameObject());
    rt->Set({1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-60.0f, -160.0f}, {320.0f, 160.0f});
    // Closing is put off to a Tick, so the button is not destroyed while its own click is still
    // being delivered.
    close->OnClick().AddListener([this] { After(0.0, [this] { ClosePlaceholder(); }); });
    // A rewarded ad can be skipped from the start; an interstitial hides its button until the
    // countdown ends.
    close->GetGameObject()->SetActive(rewarded);

    _showing = Showing{format,
                       unit,
                       Now(),
                       false,
                       Ref<GameObject>(root),
                       Ref<Text>(countdown),
                       Ref<GameObject>(close->GetGameObject())};
    _hasShowing = true;
    // Fills in the countdown now instead of leaving it blank until the next Tick; passing shownAt
    // makes the time left the full length.
    TickPlaceholder(_showing.shownAt);
}

void DesktopAdMediationService::TickPlaceholder(double now) {
    bool rewarded = _showing.format == Format::Rewarded;
    double length = rewarded ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;
    // For a 5-second ad shown at 100, a Tick at 102.6 leaves 2.4 seconds and the text says 3.
    double left = length - (now - _showing.shownAt);
    Text* countdown = _showing.countdown.Get();
    if (left > 0.0) {
        if (countdown) countdown->SetText((rewarded ? "Reward in " : "Close in ") + Whole(left));
        return;
    }
    // This point is reached on each Tick until the ad is closed, so the flag keeps the reward and
    // the button change to a single time.
    if (!_showing.countdownDone) {
        _showing.countdownDone = true;
        if (countdown) countdown->SetText(rewarded ? "Reward granted" : "");
        if (GameObject* close = _showing.close.Get()) close->SetActive(true);
        if (rewarded) {
            if (Button* b = _showing.close ? _showing.close->GetComponent<Button>() : nullptr)
                if (Text* label = b->GetComponentInChildren<Text>()) label->SetText("Close");
            // Skipping early closes the placeholder before this is reached, so the listener gets
            // hidden without a reward.
            Events(Format::Rewarded)
                .rewardReceived.Raise(_showing.unit, InfoFor(_showing.format, _showing.unit, 0));
        }
        // Comes last because closing clears _showing, which the reward event still reads; hidden
        // therefore follows the reward.
        if (_autoClose) ClosePlaceholder();
    }
}

void DesktopAdMediationService::ClosePlaceholder() {
    // Two clicks can queue two closes; the guard keeps the second from raising hidden when nothing
    // is open.
    if (!_hasShowing) return;
    // The state is moved out and cleared before hidden is raised, so a listener can show the next
    // loaded ad from inside the event without having its new state overwritten.
    Showing closed = std::move(_showing);
    _showing = {};
    _hasShowing = false;
    if (GameObject* root = closed.root.Get()) Object::Destroy(root);
    Events(closed.format).hidden.Raise(closed.unit, InfoFor(closed.format, closed.unit, 0.0));
}

GameObject* DesktopAdMediationService::Placeholder() const {
    return _hasShowing ? _showing.root.Get() : nullptr;
}

GameObject* DesktopAdMediationService::BannerStrip() const { return _bannerStrip.Get(); }

void DesktopAdMediationService::CreateBanner(const std::string& unit, BannerPosition) {
    // The unit takes effect only once the delay is over and it is accepted; a rejected unit leaves
    // the current banner as it was.
    After(LOAD_SECONDS, [this, unit] {
        if (!Accepts(unit)) {
            Events(Format::Banner)
                .loadFailed.Raise(unit, ErrorInfo{204, "the desktop stand-in knows no such unit"});
            return;
        }
        _bannerUnit = unit;
        BuildBannerStrip();
        BannerLoaded();
    });
}

void DesktopAdMediationService::BuildBannerStrip() {
    // One strip serves every unit: a later CreateBanner changes _bannerUnit and keeps these
    // objects.
    if (_bannerStrip) return;
    Canvas* canvas = UiFactory::CreateCanvas("AdBanner");
    canvas->SetSortingOrder(BANNER_ORDER);
    GameObject* root = canvas->GetGameObject();
    Object::DontDestroyOnLoad(root);
    // 320 x 50 scaled to the reference width.
    GameObject* strip = GameObject::Create("Strip", root);
    // Anchored from the left to the right bottom corner with no extra width, so the strip spans
    // the canvas at a height of 195.
    RectTransform::Of(strip)->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 195.0f});
    strip->AddComponent<UiImage>()->SetColor(kBannerColor);
    Text* label = UiFactory::CreateText(strip, "Label", "Banner", 56.0f);
    RectTransform::Of(label->GetGameObject())->Stretch();
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::White);
    label->SetRaycastTarget(false);
    // ShowBanner may have been called before the load finished; its flag takes effect here.
    root->SetActive(_bannerShown);
    _bannerStrip = Ref<GameObject>(root);
}

void DesktopAdMediationService::BannerLoaded() {
    // Counted from this load and not from the previous deadline, so a long pause leads to one
    // refresh and not a burst.
    _bannerNextRefresh = Now() + BANNER_REFRESH_SECONDS;
    Events(Format::Banner).loaded.Raise(_bannerUnit, InfoFor(Format::Banner, _bannerUnit, 0.0));
    // Creates the record for a hidden banner too, so the debugger can list it; an existing record
    // is left unchanged.
    _units[{Format::Banner, _bannerUnit}];
    // Revenue is paid per load while visible. A banner loaded while hidden earns nothing until a
    // refresh finds it shown.
    if (_bannerShown) {
        _units[{Format::Banner, _bannerUnit}].lastRevenue = BANNER_REVENUE;
        Events(Format::Banner)
            .revenuePaid.Raise(_bannerUnit, InfoFor(Format::Banner, _bannerUnit, BANNER_REVENUE));
    }
}

void DesktopAdMediationService::SetBannerPlacement(const std::string& unit, const std::string& placement) {
    Debug("banner " + unit + " placement " + placement);
}

void DesktopAdMediationService::ShowBanner(const std::string&) {
    _bannerShown = true;
    if (GameObject* strip = _bannerStrip.Get()) strip->SetActive(true);
}

// The strip and its unit are kept for the next ShowBanner, while the cleared flag stops refreshes
// in Tick and the revenue that comes with them.
void DesktopAdMediationService::HideBanner(const std::string&) {
    _bannerShown = false;
    if (GameObject* strip = _bannerStrip.Get()) strip->SetActive(false);
}

void DesktopAdMediationService::ShowConsentFlowForExistingUser(ConsentDone done) {
    // No form is shown; the answer is nullopt from a later Tick, and an empty callback is
    // accepted.
    After(0.0, [done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

} // namespace engine

namespace engine {

void DesktopAdMediationService::ShowMediationDebugger() {
    // A second request while the panel is open changes nothing.
    if (_debugger) return;
    Canvas* canvas = UiFactory::CreateCanvas("MediationDebugger");
    canvas->SetSortingOrder(PLACEHOLDER_ORDER + 1);
    GameObject* root = canvas->GetGameObject();
    Object::DontDestroyOnLoad(root);
    root->AddComponent<UiImage>()->SetColor(kBackdrop);
    Text* title = UiFactory::CreateText(root, "Title", "Mediation debugger", 80.0f);
    RectTransform::Of(title->GetGameObject())
        ->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -200.0f}, {1100.0f, 120.0f});
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetColor(Color::White);
    float y = -400.0f;
    // Rows are made for the units known at this moment; one first loaded while the panel is open
    // appears when it is next opened.
    for (auto& [key, state] : _units) {
        const Format format = key.first;
        const std::string unit = key.second;
        GameObject* row = GameObject::Create("Unit " + unit, root);
        RectTransform::Of(row)->SetSizeDelta({1100.0f, 200.0f});
        RectTransform::Of(row)->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {1100.0f, 200.0f});
        Text* text = UiFactory::CreateText(row, "State", "", 40.0f);
        RectTransform::Of(text->GetGameObject())
            ->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {700.0f, 180.0f});
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetColor(Color::White);
        state.row = Ref<Text>(text);
        // Banners come from CreateBanner, so only the other formats get a button that calls Load.
        if (format != Format::Banner) {
            Button* load = UiFactory::CreateButton(row, "LoadNow", "Load now");
            RectTransform::Of(load->GetGameObject())
                ->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {360.0f, 160.0f});
            load->OnClick().AddListener([this, format, unit] { Load(format, unit); });
        }
        // Each row is 200 high with a gap of 20, so they sit at -400, -620, -840 and so on.
        y -= 220.0f;
    }
    Button* close = UiFactory::CreateButton(root, "Close", "Close");
    RectTransform::Of(close->GetGameObject())
        ->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 300.0f}, {480.0f, 160.0f});
    // Deferred for the same reason as the placeholder's close button.
    close->OnClick().AddListener([this] { After(0.0, [this] { CloseDebugger(); }); });
    _debugger = Ref<GameObject>(root);
    RefreshDebugger();
}

void DesktopAdMediationService::RefreshDebugger() {
    for (auto& [key, state] : _units) {
        Text* row = state.row.Get();
        if (!row) continue;
        // Loading is tested first, so a unit being reloaded while still ready reads "loading". A
        // banner not found in _ready is judged by whether it is the current _bannerUnit.
        const char* load = state.loading          ? "loading"
                           : _ready.contains(key) ? "ready"
                           : key.first == Format::Banner
                               ? (_bannerUnit == key.second ? "showing" : "not loaded")
                               : "not loaded";
        char revenue[32];
        // Five decimals keep very small amounts readable: 0.00012 would show as 0.00012 and not as
        // zero.
        std::snprintf(revenue, sizeof revenue, "%.5f", state.lastRevenue);
        row->SetText(std::string(FormatName(key.first)) + " " + key.second + "\n" + load +
                     ", last revenue $" + revenue);
    }
}

void DesktopAdMediationService::CloseDebugger() {
    if (GameObject* root = _debugger.Get()) Object::Destroy(root);
    // The panel and row references are cleared together, while the unit records stay, so reopening
    // shows the same units with their last revenue.
    _debugger = nullptr;
    for (auto& [key, state] : _units)
        state.row = nullptr;
}

GameObject* DesktopAdMediationService::DebuggerPanel() const { return _debugger.Get(); }

} // namespace engine
