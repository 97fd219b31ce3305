#pragma once
// The platform's advertising identifier, asked for asynchronously. The answer may come
// later and on another thread, so callers hand it to the frame loop themselves.
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct AdvertisingIdAnswer {
    std::optional<std::string> advertisingId; // none when the platform has none to give
    bool trackingEnabled = false;
    std::string error;
};

class IAdvertisingIdService {
public:
    using Callback = std::function<void(const AdvertisingIdAnswer&)>;

    virtual ~IAdvertisingIdService() = default;
    virtual void RequestAdvertisingId(Callback callback) = 0;

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static IAdvertisingIdService& Current();
    static void SetCurrent(IAdvertisingIdService* service);
    static bool IsCurrent(const IAdvertisingIdService* service);
};

} // namespace engine
