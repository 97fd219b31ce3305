/*
 * Checks how the request manager builds addresses, posts JSON, hands answers to callbacks and
 * stores the advertising identifier. Requests go to a recording web client whose answers a test
 * gives by index, except in one test that uses the real client against a local server. Answers
 * wait for a frame: nothing reaches a callback until the harness steps. The tests that need a new
 * kit for each case build their own harness and services in place of the fixture's.
 */
#include "KitFixture.h"

#include "support/LoopbackServer.h"

#include "engine/platform/AppInfo.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace kit_test;

namespace {

class RequestManagerTest : public KitTest {
protected:
    // The addresses and the mode are static, so a change would carry over into later tests. They
    // are put back even when a check ends the test early.
    ~RequestManagerTest() override {
        RequestManager::URL_PROD = _prod;
        RequestManager::URL_DEV = _dev;
        RequestManager::DEV_MODE = false;
    }

    // Every answer a callback got, in order; none for a failure.
    std::vector<std::optional<std::string>> answers;
    // The callback captures the fixture, so it may run only while the test is alive.
    RequestManager::OnComplete Keep() {
        return [this](const std::optional<std::string>& json) { answers.push_back(json); };
    }

private:
    // Filled while the fixture is constructed, before a test body can change the addresses.
    std::string _prod = RequestManager::URL_PROD;
    std::string _dev = RequestManager::URL_DEV;
};

} // namespace

TEST_F(RequestManagerTest, AddressIsBaseVersionAndPath) {
    RequestManager::URL_PROD = "https://prod.test/api/v";
    RequestManager::URL_DEV = "http://localhost:9000/v";
    StartKit();
    // The base ends in "v", so the version and a slash follow directly: ".../api/v" + "6" + "/" +
    // "analytics/session". The rows are the four combinations of the two flags; only development
    // mode without the production flag gives the development address.
    struct Case {
        bool devMode;
        bool prod;
        std::string expected;
    } cases[] = {
        {false, false, "https://prod.test/api/v6/analytics/session"},
        {false, true, "https://prod.test/api/v6/analytics/session"},
        {true, false, "http://localhost:9000/v6/analytics/session"},
        {true, true, "https://prod.test/api/v6/analytics/session"},
    };
    for (const Case& c : cases) {
        RequestManager::DEV_MODE = c.devMode;
        EXPECT_EQ(RequestManager::GetUrlEmptyStatic("analytics/session", c.prod), c.expected)
            << c.devMode << c.prod;
        // The instance method has no production flag, so it is compared with the rows where the
        // flag is false.
        if (!c.prod) {
            EXPECT_EQ(Requests().GetUrlEmpty("analytics/session"), c.expected) << c.devMode;
        }
    }
}

TEST_F(RequestManagerTest, PostIsJsonAndAnswersReachTheirCallbacksOneAFrame) {
    StartKit();
    Requests().SendPost("https://prod.test/v6/a", R"({"n":1})", Keep());
    Requests().SendPost("https://prod.test/v6/b", R"({"n":2})", Keep());
    // Sent without a callback, so it is not tracked: three requests go out but only two count as
    // pending.
    Requests().SendPost("https://prod.test/v6/c", R"({"n":3})");
    ASSERT_EQ(web.Requests().size(), 3u);
    const engine::WebRequest& first = *web.Requests()[0];
    EXPECT_EQ(first.Method(), "POST");
    EXPECT_EQ(first.Body(), R"({"n":1})");
    EXPECT_EQ(first.Headers(),
              (std::vector<engine::WebRequest::Header>{{"Content-Type", "application/json"}}));
    EXPECT_EQ(Requests().PendingCount(), 2u);

    // Both tracked requests finish before the same frame: the first in order goes first.
    web.Answer(1, 200, "second");
    web.Answer(0, 200, "first");
    web.Answer(2, 200, "untracked");
    h.Step();
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"first"}));
    h.Step();
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"first", "second"}));
    // Extra frames in which a repeated answer, or the one to the untracked post, would show up.
    h.Step(3);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(Requests().PendingCount(), 0u);
}

TEST(RequestManagerRuns, FailuresGiveNoneAndAreLoggedOnlyWithRequestLogs) {
    // A release build would switch the request logs off whatever the configuration says.
    engine::AppInfo::OverrideDebugBuild(true);
    for (bool logs : {true, false}) {
        SCOPED_TRACE(logs);
        engine::test::Harness h;
        engine::RecordingWebClient web;
        engine::RecordingAdvertisingIdService ids;
        auto config = std::make_shared<HVConfig>();
        // Set before the build, as each turn needs a kit that starts with its own log setting.
        config->activeLogs = logs ? HVConfig::HVLogCategories::ZMRequests : HVConfig::HVLogCategories{};
        BuildKitObject(config);
        h.Step();
        std::vector<std::optional<std::string>> answers;
        auto keep = [&](const std::optional<std::string>& json) { answers.push_back(json); };
        RequestManager& manager = *HVManager::instance()->requestManager();
        // The body holds a key on purpose, to see that the log masks its value while the rest
        // stays readable.
        manager.SendPost("https://prod.test/v6/x", R"({"game_key":"secret-key","n":1})", keep);
        manager.SendPost("https://prod.test/v6/y", "{}", keep);
        manager.SendPost("https://prod.test/v6/z", "{}", keep);
        // Three different outcomes. An HTTP error gives none and its body "oops" is not passed on,
        // a failed connection gives none too, and a success with an empty body gives an empty
        // text, which is not the same as none.
        web.Answer(0, 500, "oops");
        web.FailConnection(1, "Could not resolve host: prod.test");
        web.Answer(2, 200, "");
        // One answer is delivered in a frame, so three answers need three frames.
        h.Step(3);
        EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, ""}));
        EXPECT_EQ(h.Log().Contains(
                      "[Zelmark - Request][engine::WebRequest][ERROR] https://prod.test/v6/x HTTP 500"),
                  logs);
        EXPECT_EQ(h.Log().Contains("[Zelmark - Request][engine::WebRequest][ERROR] https://prod.test/v6/y "
                                   "Could not resolve host: prod.test"),
                  logs);
        // The post line carries the body, but never the game's key.
        EXPECT_EQ(h.Log().Contains(
                      R"([Zelmark - Request][POST] https://prod.test/v6/x = {"game_key":"<hidden>","n":1})"),
                  logs);
        EXPECT_FALSE(h.Log().Contains("secret-key"));
        // Looks for the bare prefix, so with the logs off no other request line may slip through
        // either.
        EXPECT_EQ(h.Log().Contains("[Zelmark - Request]"), logs);
        // Each request went out once: a failure is not sent again.
        EXPECT_EQ(web.Requests().size(), 3u);
    }
    engine::AppInfo::OverrideDebugBuild(std::nullopt);
}

TEST_F(RequestManagerTest, FailedPostToARealServerIsNotRetried) {
    test_support::LoopbackServer<> server;
    server.Record("/v6/fail", 503);
    server.Start();
    // Declared after the server, so it is destroyed first: the real client is gone before the
    // server it talks to. The fixture's recording client is current again from then on.
    RealWeb real(web);
    StartKit();
    Requests().SendPost(server.Url("http", "/v6/fail"), R"({"n":1})", Keep());
    // A real answer takes real time. The loop ends at the first answer and gives up after 2500
    // turns of at least 2 ms, about five seconds.
    for (int i = 0; i < 2500 && answers.empty(); ++i) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Gives a retry the frames to show itself, as a second answer or a second received request.
    h.Step(30);
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt}));
    auto received = server.ReceivedSoFar();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].contentType, "application/json");
    EXPECT_EQ(received[0].body, R"({"n":1})");
}

TEST(RequestManagerRuns, AdvertisingIdAnswerIsStoredOnTheFrameThreadWhenItHasOne) {
    const std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
    struct Case {
        std::optional<std::string> answer;
        std::string stored;
    } cases[] = {{id, id}, {std::nullopt, "earlier-id"}, {"", "earlier-id"}};
    // Only an answer with text replaces the stored identifier; none and an empty text both leave
    // "earlier-id" in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("none"));
        engine::test::Harness h;
        engine::RecordingWebClient web;
        engine::RecordingAdvertisingIdService ids;
        // Written after the harness is made and before the kit is built, so the kit starts with an
        // identifier already known.
        engine::Preferences::Current().SetString("ADVERTISING_ID1", "earlier-id");
        BuildKitObject(std::make_shared<HVConfig>());
        h.Step();
        ASSERT_EQ(ids.RequestCount(), 1);
        HVDataManager& data = *HVManager::instance()->dataManager();
        // The answer arrives on a foreign thread, as it may from a platform. After the join it has
        // surely been given, yet the old value must remain until the next frame stores it.
        std::thread platform([&] { ids.Answer({c.answer, true, ""}); });
        platform.join();
        EXPECT_EQ(data.GetAdvertisingId(), "earlier-id");
        h.Step();
        EXPECT_EQ(data.GetAdvertisingId(), c.stored);
        EXPECT_EQ(HVManager::instance()->requestManager()->GetDeviceAdvertisingId(), c.stored);
    }
}

TEST_F(RequestManagerTest, IdentityComesFromTheConfigurationAndTheSample) {
    // The key and the sample are both set before the start, so the kit comes up with them. The
    // sample is handed out whole, as "1-blue".
    config->gameHvId = "game-key-1";
    engine::Preferences::Current().SetString("HV_PLAYER_SAMPLE1", "1-blue");
    StartKit();
    EXPECT_EQ(Requests().GetDeviceKey(), engine::DeviceInfo::UniqueId());
    EXPECT_EQ(Requests().GetGameKey(), "game-key-1");
    EXPECT_EQ(Requests().GetDevicePlatform(), 2);
    EXPECT_EQ(Requests().GetGameVersion(), std::string(engine::AppInfo::VERSION));
    EXPECT_EQ(Requests().GetGameAbTesting(), "1-blue");
}
