#include "engine/services/attribution/DesktopAttributionService.h"

#include "engine/core/Log.h"

#include <string>
#include <thread>

namespace engine {

// The key and the customer id are not logged.
void DesktopAttributionService::Start(std::string_view) { Log::Debug("[Attribution] client started"); }

void DesktopAttributionService::SetCustomerUserId(std::string_view) {
    Log::Debug("[Attribution] customer id set");
}

void DesktopAttributionService::Connect() { Log::Debug("[Attribution] connected"); }

void DesktopAttributionService::SendEvent(std::string_view name) {
    Log::Debug("[Attribution] event " + std::string(name));
}

void DesktopAttributionService::GetDeferredDeeplink(DeeplinkCallback callback) {
    if (!callback) return;
    // Joined at once: the answer still comes from another thread, and nothing outlives the call.
    std::thread([callback = std::move(callback)] { callback(std::nullopt); }).join();
}

void DesktopAttributionService::OptIn() { Log::Debug("[Attribution] opt in"); }

void DesktopAttributionService::OptOut() { Log::Debug("[Attribution] opt out"); }

void DesktopAttributionService::SubscribeMediationImpressions() {
    Log::Debug("[Attribution] takes impression revenue from mediation");
}

} // namespace engine
