#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/services/ads/DesktopAdMediationService.h"
#include "engine/services/ads/DesktopPreBidService.h"
#include "engine/services/links/DesktopLinkService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using Format = IAdMediationService::Format;

namespace {

// The default service, with every event it raises written down as "<event> <FORMAT> <unit>".
class DesktopAds : public ::testing::Test {
protected:
    // The harness member is declared before ads, so it is already running when the current service
    // is looked up. The cast to a reference throws std::bad_cast if that service is of another
    // class. Auto-close starts off, so a placeholder stays until a test closes it.
    DesktopAds() : ads(dynamic_cast<DesktopAdMediationService&>(IAdMediationService::Current())) {
        ads.SetAutoClose(false);
        // Bound to an object of this test, so the listeners go with it.
        owner = GameObject::Create("Listener");
        for (Format f : {Format::Interstitial, Format::Rewarded, Format::Banner}) {
            auto& e = ads.Events(f);
            // Makes one listener for each event name. The trailing parameter pack swallows
            // whatever else an event passes, so the same lambda fits events with different
            // arguments. It keeps the pointer to the name, which is fine for the string literals
            // passed here.
            auto note = [this, f](const char* what) {
                return [this, f, what](const std::string& unit, const auto&...) {
                    events.push_back(std::string(what) + " " + IAdMediationService::FormatName(f) + " " +
                                     unit);
                };
            };
            e.loaded.Subscribe(owner, note("loaded"));
            e.loadFailed.Subscribe(owner, note("loadFailed"));
            e.displayFailed.Subscribe(owner, note("displayFailed"));
            e.displayed.Subscribe(owner, note("displayed"));
            e.hidden.Subscribe(owner, note("hidden"));
            e.revenuePaid.Subscribe(owner, note("revenue"));
            e.rewardReceived.Subscribe(owner, note("reward"));
        }
    }
    // The service is reached through a reference and not owned here, so a test that turned
    // auto-close on must not leave it so.
    ~DesktopAds() override { ads.SetAutoClose(false); }

    // Null while no placeholder is up. A button that is still inactive is found as well, which
    // lets the interstitial test see it hidden during the countdown.
    Button* CloseButton() {
        GameObject* close = ads.Placeholder() ? ads.Placeholder()->FindChild("Close") : nullptr;
        return close ? close->GetComponent<Button>() : nullptr;
    }

    test::Harness h{0.1};
    DesktopAdMediationService& ads;
    GameObject* owner = nullptr;
    std::vector<std::string> events;
};

} // namespace

// The debugger lists the units asked for, with their state and last revenue; its load button
// loads the unit again, and its close button takes it away.
TEST_F(DesktopAds, TheDebuggerPanelListsUnitsAndLoadsOneOnRequest) {
    ads.Initialize();
    ads.Load(Format::Interstitial, "desktop-interstitial");
    h.Step();
    ads.ShowMediationDebugger();
    ASSERT_NE(ads.DebuggerPanel(), nullptr);
    // Looks the row up afresh at each call, so it reads what the panel shows at that moment. A
    // missing row gives an empty string, which fails the searches below.
    auto stateOf = [&] {
        GameObject* row = ads.DebuggerPanel()->FindChild("Unit desktop-interstitial");
        return row ? row->FindChild("State")->GetComponent<Text>()->GetText() : std::string();
    };
    EXPECT_NE(stateOf().find("loading"), std::string::npos) << stateOf();
    h.StepSeconds(DesktopAdMediationService::LOAD_SECONDS + 0.2);
    EXPECT_NE(stateOf().find("ready"), std::string::npos) << stateOf();
    ads.Show(Format::Interstitial, "desktop-interstitial");
    h.Step(2);
    // Showing uses the load up but keeps the revenue, so the same text holds both the last revenue
    // and "not loaded".
    EXPECT_NE(stateOf().find("last revenue $0.00020"), std::string::npos) << stateOf();
    EXPECT_NE(stateOf().find("not loaded"), std::string::npos) << stateOf();

    // The first load has already been noted, so the list is emptied to let the count of 1 below
    // stand for the button's load alone.
    events.clear();
    ads.DebuggerPanel()->FindChild("Unit desktop-interstitial/LoadNow")->GetComponent<Button>()->Press();
    h.StepSeconds(DesktopAdMediationService::LOAD_SECONDS + 0.2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loaded INTER desktop-interstitial"), 1);
    ads.DebuggerPanel()->FindChild("Close")->GetComponent<Button>()->Press();
    h.Step(2);
    EXPECT_EQ(ads.DebuggerPanel(), nullptr);
    if (Button* close = CloseButton()) close->Press();
    h.Step(2);
}

TEST_F(DesktopAds, DesktopUnitsLoadAfterAShortWaitOthersFail) {
    bool ready = false;
    ads.initialized.Subscribe(owner, [&](const IAdMediationService::Configuration& c) {
        ready = true;
        EXPECT_EQ(c.countryCode.size(), 2u);
    });
    ads.Initialize();
    ads.Load(Format::Interstitial, "desktop-interstitial");
    ads.Load(Format::Rewarded, "real-unit-42");
    h.Step();
    // One frame of 0.1 seconds is shorter than the wait, so neither the configuration nor the
    // loaded unit may be there yet.
    EXPECT_FALSE(ready);
    EXPECT_FALSE(ads.IsReady(Format::Interstitial, "desktop-interstitial"));
    h.StepSeconds(DesktopAdMediationService::LOAD_SECONDS + 0.1);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(ads.IsReady(Format::Interstitial, "desktop-interstitial"));
    EXPECT_FALSE(ads.IsReady(Format::Rewarded, "real-unit-42"));
    // The whole list is compared, so the order of the two answers and the absence of further
    // events are checked too.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded INTER desktop-interstitial",
                                                "loadFailed REWARDED real-unit-42"}));
}

TEST_F(DesktopAds, InterstitialPlaceholderCountsDownInRealTimeThenCloses) {
    ads.Load(Format::Interstitial, "desktop-i");
    h.StepSeconds(0.7);
    events.clear();
    ads.Show(Format::Interstitial, "desktop-i");
    ASSERT_NE(ads.Placeholder(), nullptr);
    // The load is spent as soon as Show is called, not when the ad closes.
    EXPECT_FALSE(ads.IsReady(Format::Interstitial, "desktop-i"));
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"displayed INTER desktop-i", "revenue INTER desktop-i"}));
    // With game time stopped, the countdown can only advance on real time.
    Time::SetTimeScale(0.0f);
    Text* countdown = ads.Placeholder()->FindChild("Countdown")->GetComponent<Text>();
    EXPECT_EQ(countdown->GetText(), "Close in 5");
    EXPECT_FALSE(CloseButton()->GetGameObject()->ActiveSelf());
    // About 2.1 of the 5 seconds have then passed; the 2.9 left are rounded up and shown as 3.
    // Another 3.1 seconds bring the total to 5.2, past the end, and the close button appears.
    h.StepSeconds(2.0);
    EXPECT_EQ(countdown->GetText(), "Close in 3");
    h.StepSeconds(3.1);
    ASSERT_TRUE(CloseButton()->GetGameObject()->ActiveSelf());
    CloseButton()->Press();
    h.Step();
    EXPECT_EQ(ads.Placeholder(), nullptr);
    EXPECT_EQ(events.back(), "hidden INTER desktop-i");
    // Shown once: nothing is ready until the next load.
    ads.Show(Format::Interstitial, "desktop-i");
    h.Step();
    EXPECT_EQ(events.back(), "displayFailed INTER desktop-i");
    EXPECT_EQ(ads.Placeholder(), nullptr);
}

TEST_F(DesktopAds, RewardedVideoGrantsItsRewardOnlyAtTheEndOfTheCountdown) {
    struct Case {
        double closeAfter;
        bool autoClose;
        bool rewarded;
    };
    // Closing after 2 seconds forfeits the reward, while closing after 5.2 seconds earns it. In
    // the last case the ad closes itself, so the -1 is never waited on.
    for (Case c : {Case{2.0, false, false}, Case{5.2, false, true}, Case{-1, true, true}}) {
        events.clear();
        ads.SetAutoClose(c.autoClose);
        ads.Load(Format::Rewarded, "desktop-r");
        h.StepSeconds(0.7);
        ads.Show(Format::Rewarded, "desktop-r");
        h.Step();
        if (c.autoClose) {
            h.StepSeconds(DesktopAdMediationService::REWARDED_SECONDS + 0.2);
        } else {
            ASSERT_TRUE(CloseButton()->GetGameObject()->ActiveSelf()) << "a rewarded video can be skipped";
            h.StepSeconds(c.closeAfter);
            CloseButton()->Press();
            h.Step();
        }
        EXPECT_EQ(ads.Placeholder(), nullptr) << c.closeAfter;
        bool gotReward = std::find(events.begin(), events.end(), "reward REWARDED desktop-r") != events.end();
        EXPECT_EQ(gotReward, c.rewarded) << c.closeAfter;
        // The hidden event must come last, so a listener has heard of any reward by the time the
        // ad is gone.
        EXPECT_EQ(events.back(), "hidden REWARDED desktop-r") << c.closeAfter;
    }
}

TEST_F(DesktopAds, BannerStripFollowsShowAndHideAndRefreshes) {
    // Showing comes before creating on purpose: the service has to remember the wish and apply it
    // once the banner exists.
    ads.ShowBanner("desktop-b");
    ads.CreateBanner("desktop-b", IAdMediationService::BannerPosition::BottomCenter);
    h.StepSeconds(0.7);
    ASSERT_NE(ads.BannerStrip(), nullptr);
    EXPECT_TRUE(ads.BannerStrip()->ActiveSelf()) << "shown before it was created";
    EXPECT_EQ(events, (std::vector<std::string>{"loaded BANNER desktop-b", "revenue BANNER desktop-b"}));
    ads.HideBanner("desktop-b");
    EXPECT_FALSE(ads.BannerStrip()->ActiveSelf());
    h.StepSeconds(DesktopAdMediationService::BANNER_REFRESH_SECONDS + 1);
    EXPECT_EQ(events.size(), 2u) << "a hidden banner does not refresh";
    // The two further events arrive within one frame, so a banner shown again after a long time
    // hidden does not wait out another refresh interval.
    ads.ShowBanner("desktop-b");
    h.Step();
    EXPECT_EQ(events.size(), 4u);
}

TEST(DesktopAdServices, CountryComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* country;
    };
    // The country is the pair of letters after the underscore, put in upper case. No locale, no
    // underscore, a digit or a single letter falls back to US.
    for (Case c : {Case{"en_GB.UTF-8", "GB"}, Case{"fr_fr", "FR"}, Case{"C", "US"}, Case{nullptr, "US"},
                   Case{"de_1x", "US"}, Case{"pt_B", "US"}})
        EXPECT_EQ(DesktopAdMediationService::CountryFromLocale(c.locale), c.country)
            << (c.locale ? c.locale : "null");
}

TEST(DesktopAdServices, PreBidAnswersOnTheNextFrame) {
    test::Harness h;
    DesktopPreBidService preBid;
    IPreBidService::Request request{IPreBidService::Kind::Banner, 320, 50, "slot", {"net"}, 0};
    Json answer;
    preBid.Load(
        request, [&](const Json& content) { answer = content; }, [](const Json&) { FAIL(); });
    // The id is set by the time Load returns, while the answer is still null until the next frame.
    EXPECT_GT(request.id, 0);
    EXPECT_TRUE(answer.is_null());
    h.Step();
    EXPECT_EQ(answer["slot"], "slot");
}

TEST(DesktopAdServices, LinksAreWebAddressesAndOpenOnlyWithTheUsersLeave) {
    struct Case {
        const char* url;
        bool web;
    };
    // Only http and https pass, and a space or line break anywhere rules an address out. So does
    // anything before the scheme, such as the "-x", which a command-line opener could take for an
    // option.
    for (Case c : {Case{"https://holvane.example/privacy", true}, Case{"http://a.b/c?d=e", true},
                   Case{"file:///etc/passwd", false}, Case{"https://a.b/ c", false},
                   Case{"-x https://a", false}, Case{"https://a.b/\n", false}, Case{"", false}})
        EXPECT_EQ(DesktopLinkService::IsWebAddress(c.url), c.web) << c.url;

    LogCapture log;
    DesktopLinkService links;
    EXPECT_FALSE(links.UserAllowsOpening());
    links.Open("https://holvane.example/privacy");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Links] not asked for by the player's tap"));
    {
        // Opening needs both a tap scope and UserAllowsOpening. Within this block only the second
        // is lacking, so the web address is logged but not opened, and the other is refused for
        // its form.
        ILinkService::UserTapScope tap;
        links.Open("https://holvane.example/privacy");
        links.Open("javascript:alert(1)");
    }
    EXPECT_TRUE(log.Contains("[Links] https://holvane.example/privacy (not opened"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Links] not a web address"));
}

// The opener gets the address as its one argument: a stand-in xdg-open first on the PATH
// writes what it was given, and shell syntax in the address stays plain text.
TEST(DesktopLinks, TheOpenerGetsTheAddressAsOneArgumentWithNoShell) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("holvane-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path opener = dir / "xdg-open";
    {
        // The script writes the argument count and then each argument on its own line. It fills
        // args.tmp and renames it, so the wait below never sees a half-written args. The block
        // closes the stream before the script is run, as Linux refuses to execute a file still
        // open for writing.
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dir / "args.tmp").string() << "\"\n"
               << "mv \"" << (dir / "args.tmp").string() << "\" \"" << (dir / "args").string() << "\"\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    // Copied into a string, since setenv may invalidate the pointer getenv returned. The old path
    // also stays behind the new directory so that the script can find mv.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    DesktopLinkService links;
    links.SetUserAllowsOpening(true);
    // Full of characters a shell would act on. The space is written as %20 because a plain one
    // would fail the web address check.
    const std::string url = "https://a.b/p?q=$(touch%20" + (dir / "owned").string() + ")&r=`id`;x";
    {
        ILinkService::UserTapScope tap;
        links.Open(url);
    }
    std::string text;
    // The opener runs as a separate process, so its file is awaited for up to 200 times 10 ms,
    // about 2 seconds. If it never comes, the text read is empty and the comparison fails.
    for (int i = 0; i < 200 && !fs::exists(dir / "args"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "args");
    std::stringstream all;
    all << in.rdbuf();
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(all.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "owned"));
    fs::remove_all(dir);
}
