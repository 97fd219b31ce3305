/*
 * Checks the session document that the analytics manager posts when the app pauses or quits: its
 * content, its keys, its rounding and its time totals. Game, advertisement and custom events
 * gather in the current session, a pause or quit closes and posts it, and whatever comes next goes
 * into a session with a new key. The first ten frames count as loading and stay out of the frame
 * rates, so tests about rates step past them first. Frame lengths are fixed, which turns a number
 * of steps into an exact playtime.
 */
#include "AdsFixture.h"
#include "KitFixture.h"

#include "support/LoopbackServer.h"

#include "engine/platform/DeviceInfo.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

using namespace kit_test;

namespace {

// 1/64 s frames keep every time sum exact in single precision.
constexpr double FRAME = 1.0 / 64.0;

// A made-up device keeps the posted document the same on whatever machine runs the tests.
const engine::DeviceDescription PHONE{"Pixel Test", "Android OS 14 / API-34", 7680, 8,
                                      2850,         "ARM64 FP ASIMD AES"};

class AnalyticsTest : public KitTest {
protected:
    AnalyticsTest() {
        h.SetDt(FRAME);
        engine::DeviceInfo::OverrideDescription(PHONE);
    }
    // The device description and the debug switch are static, so without this they would leak into
    // the tests that run afterwards.
    ~AnalyticsTest() override {
        engine::DeviceInfo::OverrideDescription(std::nullopt);
        AnalyticsManager::SHOW_DEBUG = false;
    }

    // Every posted document, in order.
    std::vector<engine::Json> Posted() const {
        std::vector<engine::Json> out;
        // Bodies that do not parse are left out, so an index into the result counts parsed
        // documents and not requests.
        for (const auto& request : web.Requests())
            if (auto json = engine::Parse(request->Body())) out.push_back(*json);
        return out;
    }
    // Starts the kit and runs the rest of the ten load frames.
    void StartPastLoad() {
        StartKit();
        // One frame less than the load count, because StartKit has already run the first.
        h.Step(AnalyticsManager::TIME_LOAD_NB - 1);
    }
};

// A missing or unreadable file gives an empty Json instead of an error here; the caller's
// is_object check then fails the test.
engine::Json ReadFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(HOLVANE_TESTS_DIR) / "kit" / "fixtures" / name);
    std::stringstream text;
    text << in.rdbuf();
    return engine::Parse(text.str()).value_or(engine::Json());
}

// The third group must begin with 4 and the fourth with 8, 9, a or b, as a random UUID requires.
// Upper case letters do not match, and a value that is not a string is refused before it is read
// as one.
bool IsUuidV4(const engine::Json& key) {
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return key.is_string() && std::regex_match(key.get<std::string>(), form);
}

} // namespace

TEST_F(AnalyticsTest, SessionDocumentMatchesTheFixture) {
    config->gameHvId = "game-key-1";
    config->ABSamples = {"blue"};
    engine::Preferences::Current().SetString("HV_PLAYER_SAMPLE1", "1-blue");
    StartKit();
    // The platform's answer comes after the record was built; the session end reads it again.
    advertisingId.Answer({"38400000-8cf0-11bd-b23e-10b96e40000d", true, ""});
    h.Step(AnalyticsManager::TIME_LOAD_NB - 1);

    Kit().OnGameStarted(3);
    // 64 frames of 1/64 s give the open game exactly one second.
    h.Step(64);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // This overload is marked deprecated, so the warning is switched off around this one call.
    Kit().OnGameFinished(false, 12.5f);
#pragma GCC diagnostic pop
    // The custom event sits between two equal ones on purpose: a repeated event raises its first
    // entry, so the order in the document stays that of first use.
    Analytics().InterstitialShow();
    Analytics().AddCustomEvent(7);
    Analytics().InterstitialShow();
    Analytics().AddInterstitialAdData(
        {0.0125f, "FR", std::nullopt, "Network", "unit-1", "placement-1", "inter", "creative-9"});
    // Left open until the pause, so the document also holds a game that was never finished.
    Kit().OnGameStarted(4);
    // The attribution answer lands in the adapter's record, which the session refers to.
    Mmp().tenjinManager->DeferredDeeplinkCallback(
        std::map<std::string, std::string>{{"campaign_id", "campaign-7"}, {"clicked_tenjin_link", "TRUE"}});
    h.Step(32);
    h.Pause();

    ASSERT_EQ(web.Requests().size(), 1u);
    const engine::WebRequest& post = *web.Requests()[0];
    EXPECT_EQ(post.Url(), RequestManager::URL_PROD + "6/analytics/session");
    EXPECT_EQ(post.Headers(),
              (std::vector<engine::WebRequest::Header>{{"Content-Type", "application/json"}}));
    auto document = engine::Parse(post.Body());
    ASSERT_TRUE(document);
    EXPECT_TRUE(IsUuidV4((*document)["session"]["key"])) << (*document)["session"]["key"];

    engine::Json expected = ReadFixture("AnalyticsSession.json");
    ASSERT_TRUE(expected.is_object());
    // The device key and the session key differ by machine and by run, so they are copied into the
    // expected document. That makes their comparison empty, which is why the form of the session
    // key is checked on its own above.
    expected["device_key"] = engine::DeviceInfo::UniqueId();
    expected["session"]["key"] = (*document)["session"]["key"];
    // Ordered comparison: every member, in its place.
    EXPECT_EQ(*document, expected) << engine::Dump(*document, true);
    // Compares the text as well, so spacing and number format must match and not only the parsed
    // values.
    EXPECT_EQ(post.Body(), engine::Dump(expected));
}

TEST_F(AnalyticsTest, PauseResumeAndQuitEachPostOnceToARealServer) {
    test_support::LoopbackServer<> server;
    // The backend refuses: sessions are still posted once each and never again.
    server.Record("/v6/analytics/session", 500);
    server.Start();
    const std::string prod = RequestManager::URL_PROD;
    // The manager appends "6/analytics/session" to this prefix, so ending it in "/v" leads to the
    // recorded path "/v6/analytics/session".
    RequestManager::URL_PROD = server.Url("http", "/v");
    {
        // The inner block ends the use of the real client before the address is put back.
        RealWeb real(web);
        StartPastLoad();
        h.Pause();
        // Waits for the first post for at least 5 seconds, 2500 turns of 2 ms, and stops as soon
        // as the server has something.
        for (int i = 0; i < 2500 && server.ReceivedSoFar().empty(); ++i) {
            h.Step(); // polled while paused too
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        h.Resume();
        h.Step(20);
        h.Quit();
        // What the app does after the quit steps: the pending post gets its bounded flush.
        engine::Runtime::Reset();
    }
    // Put back before the first ASSERT, because a failing ASSERT leaves the function and would
    // keep the address changed for later tests.
    RequestManager::URL_PROD = prod;

    auto received = server.ReceivedSoFar();
    ASSERT_EQ(received.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& r : received) {
        EXPECT_EQ(r.path, "/v6/analytics/session");
        EXPECT_EQ(r.contentType, "application/json");
        auto document = engine::Parse(r.body);
        ASSERT_TRUE(document && (*document)["session"].is_object()) << r.body;
        // Both sessions belong to the first launch, so the flag holds for the second one too.
        EXPECT_TRUE((*document)["session"]["is_first"].get<bool>());
        keys.push_back((*document)["session"]["key"].get<std::string>());
    }
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(AnalyticsTest, OpenGameIsClosedAtPauseAndItsLaterFinishIgnored) {
    StartPastLoad();
    Kit().OnGameStarted(3);
    h.Step(64);
    Kit().OnGameFinished(false);
    Kit().OnGameStarted(4);
    h.Step(16);
    h.Pause();
    // An advertisement callback after the end opens the next session at once; the resume keeps it.
    Analytics().BannerShow();
    const std::string next = Analytics().GetAppData().session->key;
    h.Resume();
    EXPECT_EQ(Analytics().GetAppData().session->key, next);
    // The finish belongs to game 4, which went out with the first session, so the second shows
    // neither a game nor a win.
    Kit().OnGameFinished(true);
    h.Step();
    h.Quit();

    auto posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    const engine::Json& first = posted[0]["session"];
    // 64 frames make a playtime of 1000 ms and 16 frames 250 ms. Game 4 keeps the status START
    // because the pause closed it.
    EXPECT_EQ(first["games"], engine::Parse(R"([{"level":3,"data":"{}","status":"LOSE","playtime":1000},
                                                 {"level":4,"data":"{}","status":"START","playtime":250}])"));
    // Two games were started but the count is 1: games are counted by their last status, so the
    // lost one appears only in nb_lose.
    EXPECT_EQ(first["nb_start"], 1);
    EXPECT_EQ(first["nb_lose"], 1);
    const engine::Json& second = posted[1]["session"];
    EXPECT_EQ(second["key"], next);
    EXPECT_EQ(second["games"], engine::Json::array());
    EXPECT_EQ(second["inApps"], engine::Json::array());
    EXPECT_EQ(second["nb_start"], 0);
    EXPECT_EQ(second["nb_win"], 0);
    EXPECT_EQ(second["events"], engine::Parse(R"({"banner_show":1})"));
}

// Halves go to the even neighbour: 117 frames in 2 s are 58.5 and give 58, 119 frames are 59.5 and
// give 60. Seconds follow the same rule, so 2.5 becomes 2 and 3.5 becomes 4.
TEST(AnalyticsRuns, FrameRatesAndSecondsRoundHalvesToEven) {
    struct Case {
        int frames;
        double seconds;
        int fps;
        int timeNoAds;
    } cases[] = {
        {117, 2.0, 58, 2}, // 58.5
        {119, 2.0, 60, 2}, // 59.5
        {160, 2.5, 64, 2},
        {224, 3.5, 64, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        engine::test::Harness h(FRAME);
        engine::RecordingWebClient web;
        engine::RecordingAdvertisingIdService ids;
        BuildKitObject(std::make_shared<HVConfig>());
        h.Step(AnalyticsManager::TIME_LOAD_NB);
        h.Step(c.frames - 1);
        // The last frame takes up whatever time is missing. For 117 frames the first 116 last
        // 1.8125 s, so this one lasts 0.1875 s and the sum is exactly 2.
        h.SetDt(c.seconds - (c.frames - 1) * FRAME);
        h.Step();
        h.Pause();
        ASSERT_EQ(web.Requests().size(), 1u);
        auto session = (*engine::Parse(web.Requests()[0]->Body()))["session"];
        EXPECT_EQ(session["fps"], c.fps);
        EXPECT_EQ(session["fps_no_ads"], c.fps);
        EXPECT_EQ(session["fps_ads"], 0);
        EXPECT_EQ(session["time_no_ads"], c.timeNoAds);
        EXPECT_EQ(session["time_ads"], 0);
    }
}

TEST_F(AnalyticsTest, LoadFramesNeverCountInAFrameRate) {
    h.SetDt(0.25);
    StartKit();
    h.Step(4);
    h.Pause();
    auto session = Posted().at(0)["session"];
    EXPECT_EQ(session["time_load"], 1); // five frames of 0.25 s
    // With no frame counted after loading, the rates must come out as 0 and not as a division by
    // zero.
    EXPECT_EQ(session["fps"], 0);
    EXPECT_EQ(session["fps_no_ads"], 0);
    EXPECT_EQ(session["time_no_ads"], 0);
}

TEST_F(AnalyticsTest, ResumeTakesThePauseBackOutAndLaterSessionsKeepTheTotals) {
    StartPastLoad();
    h.Step(64);
    h.Pause();
    // The clock moves on without a frame, as it does while an app is in the background. Left in,
    // these 30 s would turn the second rate into 127 frames over 32 s, about 4.
    h.AdvanceClock(30);
    h.Resume();
    h.Step(64);
    h.Pause();

    auto posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    const engine::Json& first = posted[0]["session"];
    const engine::Json& second = posted[1]["session"];
    EXPECT_EQ(first["fps_no_ads"], 64);
    EXPECT_EQ(first["time_no_ads"], 1);
    // 127 frames over 2 s once the 30 s pause is taken back out: 63.5, so 64.
    EXPECT_EQ(second["fps_no_ads"], 64);
    EXPECT_EQ(second["time_no_ads"], 2);
    EXPECT_EQ(second["time_load"], first["time_load"]);
}

TEST_F(AnalyticsTest, CustomEventsCountOnlyForKeysFromZeroTo63) {
    StartKit();
    // Switched on after the start, so the log count below covers only the events sent here.
    AnalyticsManager::SHOW_DEBUG = true;
    for (int key : {63, 0, 64, -1, 63})
        Analytics().AddCustomEvent(key, 2);
    const auto& events = Analytics().GetAppData().session->events;
    // Key 63 was sent twice with 2 and holds 4, in the place of its first use.
    EXPECT_EQ(events,
              (std::vector<std::pair<std::string, int>>{{"custom_event_63", 4}, {"custom_event_0", 2}}));
    // The text is matched exactly, including the two spaces after "ID".
    EXPECT_EQ(
        h.Log().Count("[Analytics Manager] The custom event ID  you are trying to send is out of bounds. "
                      "Please have it between 0 and 63 included"),
        2);
    // The debug switch logs the whole session, indented, after every change.
    EXPECT_EQ(h.Log().Count("DebugSession {\n  \"key\": "), 3);
}

TEST_F(AdsTest, FramesUnderAFullScreenAdvertisementCountApart) {
    StartReady();
    h.SetDt(0.125);
    ArmAndRunOut();
    ASSERT_TRUE(Ads().ShowInterstitial());
    mediation.Display(Format::Interstitial, INTER);
    // 16 frames of 0.125 s are 2 seconds under the ad at 8 frames a second. The frames outside it
    // give 8 as well, which holds only if each part is divided by its own time.
    h.Step(16);
    mediation.Hide(Format::Interstitial, INTER);
    h.Pause();

    ASSERT_FALSE(web.Requests().empty());
    auto session = (*engine::Parse(web.Requests().back()->Body()))["session"];
    EXPECT_EQ(session["time_ads"], 2);
    EXPECT_EQ(session["fps_ads"], 8);
    EXPECT_EQ(session["fps_no_ads"], 8);
    EXPECT_EQ(session["fps"], 8);
    EXPECT_EQ(session["events"]["interstitial_show"], 1);
}
