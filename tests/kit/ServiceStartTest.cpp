/*
 * Starts a kit that also has the social, push and dependency check components, and checks how each
 * reacts to its service. Recording services let a test decide when a start or a check ends and
 * with what result. Tests with several starts in one body reset the runtime between them, while
 * the fixture's own services live on.
 */
#include "KitFixture.h"

#include "Zelmark/Scripts/FBManager.h"
#include "Zelmark/Scripts/FirebaseManager.h"
#include "Zelmark/Scripts/PushNotificationManager.h"

#include "engine/core/Time.h"
#include "engine/services/push/RecordingPushNotificationService.h"
#include "engine/services/social/RecordingSocialService.h"

#include <thread>

using namespace kit_test;

namespace {

class ServiceStartTest : public KitTest {
protected:
    void StartWithServices() {
        // The further components join the same batch as the kit's own, so they wake together with
        // it.
        BuildKitObject(config, true, [](engine::GameObject& kit) {
            kit.AddComponent<FirebaseManager>();
            kit.AddComponent<PushNotificationManager>();
            kit.AddComponent<FBManager>();
        });
        h.Step();
    }
    // Current from the start of a test; a recorder created later takes its place, as in the loop
    // below.
    engine::RecordingSocialService social;
};

} // namespace

TEST_F(ServiceStartTest, WithoutASocialAppIdTheServiceStaysOffAndWarnsOnce) {
    StartWithServices();
    EXPECT_FALSE(Kit().fbManager()->IsEnable());
    EXPECT_EQ(h.Log().Count("[Zelmark][CONFIG][Facebook] not init"), 1);
    EXPECT_EQ(social.InitCalls(), 0);
    // The service was never started, so its covering the game must leave time running.
    social.ShowGame(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(ServiceStartTest, SocialServiceStartsActivatesAndStopsTheGameWhileItCoversIt) {
    struct Case {
        bool alreadyInitialized;
        bool startSucceeds;
        int activations;
    };
    // The rows are a start that succeeds, one that fails, and a service already running, which is
    // activated without a second start.
    for (Case c : {Case{false, true, 1}, Case{false, false, 0}, Case{true, true, 1}}) {
        engine::Runtime::Reset();
        engine::Time::SetTimeScale(1);
        h.Log().Clear();
        // A new recorder for each turn, so its counts begin at zero.
        engine::RecordingSocialService run;
        run.SetInitialized(c.alreadyInitialized);
        config->FbAppId = "1234567890";
        StartWithServices();
        EXPECT_TRUE(Kit().fbManager()->IsEnable());
        EXPECT_EQ(run.InitCalls(), c.alreadyInitialized ? 0 : 1);
        if (!c.alreadyInitialized) run.CompleteInit(c.startSucceeds);
        EXPECT_EQ(run.Activations(), c.activations) << c.alreadyInitialized << c.startSucceeds;
        EXPECT_EQ(h.Log().Contains(engine::LogLevel::Warning, "Failed to Initialize the Facebook SDK"),
                  !c.startSucceeds);
        EXPECT_FALSE(h.Log().Contains("not init"));

        run.ShowGame(false);
        // Time stops only in the rows where the kit made the start call itself, even if that start
        // failed. With a service already running the scale stays at 1.
        EXPECT_EQ(engine::Time::TimeScale(), c.alreadyInitialized ? 1.0f : 0.0f);
        run.ShowGame(true);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(ServiceStartTest, AnalyticsCollectionGoesOnWhenTheDependencyCheckEndsWhateverItFound) {
    for (bool available : {true, false}) {
        engine::Runtime::Reset();
        // Switched off by hand, because the service outlives the reset and the previous turn left
        // collection on.
        analytics.SetCollectionEnabled(false);
        StartWithServices();
        ASSERT_EQ(analytics.PendingDependencyChecks(), 1u);
        EXPECT_FALSE(analytics.CollectionEnabled());
        // The check ends on another thread and no frame follows, so collection has to be switched
        // on by the answer itself and not by a later step.
        std::thread service([&] { analytics.CompleteDependencyCheck(available); });
        service.join();
        EXPECT_TRUE(analytics.CollectionEnabled()) << available;
    }
}

TEST_F(ServiceStartTest, PushNotificationsAskThePlatform) {
    StartWithServices();
    PushNotificationManager& push = *Kit().pushNotificationManager();
    EXPECT_EQ(push.GetStatus(), ""); // the desktop build has none
    // Created after the kit has started, so the manager must look up the current service when it
    // is called and not keep the one from its start.
    engine::RecordingPushNotificationService platform;
    platform.SetStatus("authorized");
    push.DeleteNotification("daily");
    EXPECT_EQ(push.GetStatus(), "authorized");
    EXPECT_EQ(platform.Deleted(), std::vector<std::string>{"daily"});
}
