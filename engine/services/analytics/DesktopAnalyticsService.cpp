/*
 * Writes each event as one debug line: the name, then the parameters as dumped JSON if there are
 * any. The collection switch is only logged, so events are still written after it is turned off.
 */
#include "engine/services/analytics/DesktopAnalyticsService.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

void DesktopAnalyticsService::LogEvent(std::string_view name, const Json& parameters) {
    std::string line = "[Analytics] event " + std::string(name);
    if (!parameters.empty()) line += " " + Dump(parameters);
    Log::Debug(line);
}

void DesktopAnalyticsService::SetCollectionEnabled(bool enabled) {
    Log::Debug(enabled ? "[Analytics] collection on" : "[Analytics] collection off");
}

void DesktopAnalyticsService::CheckAndFixDependencies(std::function<void(bool available)> done) {
    // Runs before the call returns, on the caller's thread.
    if (done) done(true);
}

} // namespace engine
