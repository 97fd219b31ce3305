#pragma once
// A kit object built the way its template builds it (one batch, woken together), over a
// fresh in-memory store, with the analytics and attribution services, the web and the
// advertising identifier recorded.
#include "Zelmark/Scripts/ABTestingManager.h"
#include "Zelmark/Scripts/AnalyticsManager.h"
#include "Zelmark/Scripts/HVConfig.h"
#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Mmp/MmpManager.h"
#include "Zelmark/Scripts/Mmp/TenjinManager.h"
#include "Zelmark/Scripts/RequestManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/CurlWebClient.h"
#include "engine/platform/RecordingWebClient.h"
#include "engine/services/advertisingid/RecordingAdvertisingIdService.h"
#include "engine/services/analytics/RecordingAnalyticsService.h"
#include "engine/services/attribution/RecordingAttributionService.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit_test {

using namespace Holvane;
using namespace Holvane::Zelmark;

// Adds the kit's components in an order other than their creation order, so the batch
// has to sort them; `addMore` puts further components into the same batch. A second kit
// object is gone when this returns.
inline engine::Ref<engine::GameObject>
BuildKitObject(const std::shared_ptr<HVConfig>& config, bool withMmp = true,
               const std::function<void(engine::GameObject&)>& addMore = {}) {
    engine::Runtime::BeginBuild();
    engine::GameObject* kit = engine::GameObject::Create("HVManager");
    kit->AddComponent<HVDataManager>();
    kit->AddComponent<RequestManager>();
    kit->AddComponent<AnalyticsManager>();
    kit->AddComponent<ABTestingManager>();
    if (withMmp) {
        auto* tenjin = kit->AddComponent<TenjinManager>();
        kit->AddComponent<MmpManager>()->tenjinManager = engine::Ref<TenjinManager>(tenjin);
    }
    if (addMore) addMore(*kit);
    kit->AddComponent<HVManager>()->hvConfig = config;
    engine::Ref<engine::GameObject> ref(kit);
    engine::Runtime::EndBuild({kit});
    return ref;
}

// The real web client for one scope; the fake given is current again when it goes.
class RealWeb {
public:
    explicit RealWeb(engine::IWebClient& fake) : _fake(fake) { engine::IWebClient::SetCurrent(&client); }
    ~RealWeb() { engine::IWebClient::SetCurrent(&_fake); }
    RealWeb(const RealWeb&) = delete;
    RealWeb& operator=(const RealWeb&) = delete;
    engine::CurlWebClient client;

private:
    engine::IWebClient& _fake;
};

class KitTest : public ::testing::Test {
protected:
    // Builds the kit and runs one frame, so its start step has run.
    void StartKit(bool withMmp = true) {
        BuildKitObject(config, withMmp);
        h.Step();
    }
    HVManager& Kit() { return *HVManager::instance(); }
    HVDataManager& Data() { return *Kit().dataManager(); }
    MmpManager& Mmp() { return *Kit().mmpManager(); }
    // What the attribution service received.
    const std::vector<std::string>& Sent() const { return attribution.Events(); }
    AnalyticsManager& Analytics() { return *Kit().analyticsManager(); }
    RequestManager& Requests() { return *Kit().requestManager(); }
    ABTestingManager& AB() { return *Kit().abTestingManager(); }
    // The open session's games; none when no session is open.
    const std::vector<std::shared_ptr<AnalyticsManager::GameData>>& Games() {
        static const std::vector<std::shared_ptr<AnalyticsManager::GameData>> none;
        const auto& session = Analytics().GetAppData().session;
        return session ? session->games : none;
    }

    engine::test::Harness h;
    engine::RecordingAnalyticsService analytics;
    engine::RecordingWebClient web;
    engine::RecordingAdvertisingIdService advertisingId;
    engine::RecordingAttributionService attribution;
    std::shared_ptr<HVConfig> config = std::make_shared<HVConfig>();
};

} // namespace kit_test
