#include "Zelmark/Scripts/FirebaseManager.h"

#include "engine/core/Registry.h"
#include "engine/services/analytics/IAnalyticsService.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<FirebaseManager>("FirebaseManager").Base<BaseManager>().Order(-15);

} // namespace

void FirebaseManager::Start() {
    engine::IAnalyticsService* analytics = &engine::IAnalyticsService::Current();
    // The completion may come on the service's thread; the switch is all it does.
    analytics->CheckAndFixDependencies([analytics](bool) { analytics->SetCollectionEnabled(true); });
}

} // namespace Holvane::Zelmark
