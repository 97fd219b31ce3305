/*
 * Hands out the push service last set, with a desktop one behind it.
 */
#include "engine/services/push/IPushNotificationService.h"

#include "engine/services/push/DesktopPushNotificationService.h"

namespace engine {

namespace {

IPushNotificationService* sCurrent = nullptr;

} // namespace

IPushNotificationService& IPushNotificationService::Current() {
    static DesktopPushNotificationService standIn;
    return sCurrent ? *sCurrent : standIn;
}

// The former service is only forgotten, never deleted; its owner still has to free it.
void IPushNotificationService::SetCurrent(IPushNotificationService* service) { sCurrent = service; }

} // namespace engine
