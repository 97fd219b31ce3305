#pragma once
// The desktop build has no push notifications: no status, nothing to delete.
#include "engine/services/push/IPushNotificationService.h"

namespace engine {

class DesktopPushNotificationService final : public IPushNotificationService {
public:
    std::string GetStatus() const override { return {}; }
    void DeleteNotification(std::string_view) override {}
};

} // namespace engine
