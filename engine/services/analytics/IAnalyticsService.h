#pragma once
// The mobile analytics service: named events with parameters, the collection switch and
// the check of what the service needs on the device.
// The kit talks to whichever service is current; tests swap in a recording fake.
#include "engine/core/Json.h"

#include <functional>
#include <string_view>

namespace engine {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    // parameters: a JSON object of name to number or text; empty for an event without any.
    virtual void LogEvent(std::string_view name, const Json& parameters) = 0;
    void LogEvent(std::string_view name) { LogEvent(name, Json::object()); }
    virtual void SetCollectionEnabled(bool enabled) = 0;
    // Checks (and where it can, fixes) what the service needs; `done` may run on another
    // thread, told whether the service is usable.
    virtual void CheckAndFixDependencies(std::function<void(bool available)> done) = 0;

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static IAnalyticsService& Current();
    static void SetCurrent(IAnalyticsService* service);
};

} // namespace engine
