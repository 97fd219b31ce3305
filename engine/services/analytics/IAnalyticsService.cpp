#include "engine/services/analytics/IAnalyticsService.h"

#include "engine/services/analytics/DesktopAnalyticsService.h"

namespace engine {

namespace {

IAnalyticsService* sCurrent = nullptr;

} // namespace

IAnalyticsService& IAnalyticsService::Current() {
    static DesktopAnalyticsService standIn;
    return sCurrent ? *sCurrent : standIn;
}

// The pointer is only borrowed: the owner must uninstall its service before destroying it.
void IAnalyticsService::SetCurrent(IAnalyticsService* service) { sCurrent = service; }

} // namespace engine
