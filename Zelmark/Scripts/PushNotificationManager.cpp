/*
 * Passes status queries and removals straight to the platform's push service, which is fetched
 * anew for each call, so no reference to it is held here. Awake only registers the manager's slot.
 */
#include "Zelmark/Scripts/PushNotificationManager.h"

#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Registry.h"
#include "engine/services/push/IPushNotificationService.h"

namespace Holvane::Zelmark {

namespace {

const auto reg =
    engine::Reflect<PushNotificationManager>("PushNotificationManager").Base<BaseManager>().Order(-15);

} // namespace

void PushNotificationManager::Awake() { RegisterSlot(this); }

std::string PushNotificationManager::GetStatus() const {
    return engine::IPushNotificationService::Current().GetStatus();
}

void PushNotificationManager::DeleteNotification(const std::string& key) {
    engine::IPushNotificationService::Current().DeleteNotification(key);
}

} // namespace Holvane::Zelmark
