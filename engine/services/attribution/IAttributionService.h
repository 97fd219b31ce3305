#pragma once
// The mobile install-attribution service: a client for the game's key, the customer id,
// the launch connection, named events, the install's deferred deep link, consent, and
// impression revenue taken straight from the mediation service. The kit talks to whichever
// service is current; tests swap in a recording fake.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class IAttributionService {
public:
    // The answer's values by name; nullopt when the service answered without any.
    using DeeplinkAnswer = std::optional<std::map<std::string, std::string>>;
    // May run on a thread other than the frame thread.
    using DeeplinkCallback = std::function<void(const DeeplinkAnswer&)>;

    virtual ~IAttributionService() = default;

    // Creates the client for the game's key; the calls below go through it.
    virtual void Start(std::string_view apiKey) = 0;
    virtual void SetCustomerUserId(std::string_view id) = 0;
    // Records the launch.
    virtual void Connect() = 0;
    virtual void SendEvent(std::string_view name) = 0;
    virtual void GetDeferredDeeplink(DeeplinkCallback callback) = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
    virtual void SubscribeMediationImpressions() = 0;

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static IAttributionService& Current();
    static void SetCurrent(IAttributionService* service);
};

} // namespace engine
