#pragma once
// The analytics stand-in of the desktop build: events go to the debug log, nowhere else.
#include "engine/platform/IAnalyticsService.h"

namespace engine {

class DesktopAnalyticsService final : public IAnalyticsService {
public:
    void LogEvent(std::string_view name, const Json& parameters) override;
    void SetCollectionEnabled(bool enabled) override;
};

} // namespace engine
