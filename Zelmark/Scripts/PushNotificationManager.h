#pragma once
// The push-notification manager: the platform's status for the analytics session, and the
// removal of a scheduled notification.
#include "Zelmark/Scripts/BaseManager.h"

#include <string>

namespace Holvane::Zelmark {

class PushNotificationManager : public BaseManager {
public:
    // Empty on the desktop build.
    std::string GetStatus() const;
    void DeleteNotification(const std::string& key);

protected:
    void Awake() override;
};

} // namespace Holvane::Zelmark
