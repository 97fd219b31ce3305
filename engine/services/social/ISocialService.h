#pragma once
// The social-network service: its start (with a completion and a handler told whether the
// game is shown while the service's own screens are up) and the application-activation
// event. The kit talks to whichever service is current; tests swap in a recording fake.
#include <functional>

namespace engine {

class ISocialService {
public:
    using HideHandler = std::function<void(bool isGameShown)>;

    virtual ~ISocialService() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs on the frame thread once the start has ended, well or not.
    virtual void Init(std::function<void()> onInitComplete, HideHandler onHide) = 0;
    virtual void ActivateApp() = 0;

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static ISocialService& Current();
    static void SetCurrent(ISocialService* service);
};

} // namespace engine
