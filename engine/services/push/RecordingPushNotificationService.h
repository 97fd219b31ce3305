#pragma once
// A test fake of the push notifications: installs itself while it lives, answers the
// status it is given and keeps the deleted keys.
#include "engine/services/push/IPushNotificationService.h"

#include <vector>

namespace engine {

class RecordingPushNotificationService final : public IPushNotificationService {
public:
    RecordingPushNotificationService();
    ~RecordingPushNotificationService() override;
    RecordingPushNotificationService(const RecordingPushNotificationService&) = delete;
    RecordingPushNotificationService& operator=(const RecordingPushNotificationService&) = delete;

    std::string GetStatus() const override { return _status; }
    void DeleteNotification(std::string_view key) override { _deleted.emplace_back(key); }

    void SetStatus(std::string status) { _status = std::move(status); }
    const std::vector<std::string>& Deleted() const { return _deleted; }

private:
    std::string _status;
    std::vector<std::string> _deleted;
};

} // namespace engine
