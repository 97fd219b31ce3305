/*
 * Makes the fake current on construction and steps down on destruction only if no other service
 * has replaced it.
 */
#include "engine/services/push/RecordingPushNotificationService.h"

namespace engine {

RecordingPushNotificationService::RecordingPushNotificationService() { SetCurrent(this); }

RecordingPushNotificationService::~RecordingPushNotificationService() {
    if (&Current() == this) SetCurrent(nullptr);
}

} // namespace engine
