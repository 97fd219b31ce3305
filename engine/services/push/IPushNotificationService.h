#pragma once
// The platform's push notifications: the authorisation status as text and the removal of
// a scheduled notification. The kit talks to whichever service is current; tests swap in
// a recording fake.
#include <string>
#include <string_view>

namespace engine {

class IPushNotificationService {
public:
    virtual ~IPushNotificationService() = default;

    // Empty where the platform has no status to give.
    virtual std::string GetStatus() const = 0;
    virtual void DeleteNotification(std::string_view key) = 0;

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static IPushNotificationService& Current();
    static void SetCurrent(IPushNotificationService* service);
};

} // namespace engine
