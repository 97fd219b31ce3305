#pragma once
// The analytics stand-in of the desktop build: events go to the debug log, nowhere else.
#include "engine/services/analytics/IAnalyticsService.h"

namespace engine {

class DesktopAnalyticsService final : public IAnalyticsService {
public:
    void LogEvent(std::string_view name, const Json& parameters) override;
    void SetCollectionEnabled(bool enabled) override;
    // Nothing to check on the desktop: usable at once.
    void CheckAndFixDependencies(std::function<void(bool available)> done) override;
};

} // namespace engine
