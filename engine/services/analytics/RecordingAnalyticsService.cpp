/*
 * Events are listed in call order, while dependency checks queue until CompleteDependencyCheck
 * runs them. The mutex covers that queue and not the event list.
 */
#include "engine/services/analytics/RecordingAnalyticsService.h"

namespace engine {

RecordingAnalyticsService::RecordingAnalyticsService() { SetCurrent(this); }

RecordingAnalyticsService::~RecordingAnalyticsService() {
    if (&Current() == this) SetCurrent(nullptr);
}

void RecordingAnalyticsService::LogEvent(std::string_view name, const Json& parameters) {
    // The name is copied into a string because the viewed text may not outlive the call.
    _events.push_back({std::string(name), parameters});
}

std::vector<std::string> RecordingAnalyticsService::Names() const {
    std::vector<std::string> names;
    for (const auto& e : _events)
        names.push_back(e.name);
    return names;
}

// Matches the whole name: after events a, b, a, the count for a is 2, while Names gives all three
// with the repeat.
int RecordingAnalyticsService::Count(std::string_view name) const {
    int n = 0;
    for (const auto& e : _events)
        n += e.name == name;
    return n;
}

void RecordingAnalyticsService::CheckAndFixDependencies(std::function<void(bool available)> done) {
    std::lock_guard lock(_mutex);
    _dependencyChecks.push_back(std::move(done));
}

void RecordingAnalyticsService::CompleteDependencyCheck(bool available) {
    std::vector<std::function<void(bool)>> pending;
    {
        std::lock_guard lock(_mutex);
        // The swap empties the queue, so each completion runs once. Running them after the lock is
        // released lets a completion ask for another check without blocking on the mutex.
        pending.swap(_dependencyChecks);
    }
    for (auto& done : pending)
        if (done) done(available);
}

size_t RecordingAnalyticsService::PendingDependencyChecks() const {
    std::lock_guard lock(_mutex);
    return _dependencyChecks.size();
}

} // namespace engine
