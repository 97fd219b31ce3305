#pragma once
// A test fake of the analytics service: installs itself while it lives and keeps every call;
// dependency checks wait until the test completes them (from any thread).
#include "engine/services/analytics/IAnalyticsService.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class RecordingAnalyticsService final : public IAnalyticsService {
public:
    struct Event {
        std::string name;
        Json parameters;
    };

    RecordingAnalyticsService();
    ~RecordingAnalyticsService() override;
    RecordingAnalyticsService(const RecordingAnalyticsService&) = delete;
    RecordingAnalyticsService& operator=(const RecordingAnalyticsService&) = delete;

    void LogEvent(std::string_view name, const Json& parameters) override;
    void SetCollectionEnabled(bool enabled) override { _collectionEnabled = enabled; }
    void CheckAndFixDependencies(std::function<void(bool available)> done) override;

    const std::vector<Event>& Events() const { return _events; }
    std::vector<std::string> Names() const;
    int Count(std::string_view name) const;
    bool CollectionEnabled() const { return _collectionEnabled; }
    void Clear() { _events.clear(); }

    // Runs the pending dependency checks' completions with `available`, on the calling thread.
    void CompleteDependencyCheck(bool available);
    size_t PendingDependencyChecks() const;

private:
    std::vector<Event> _events;
    std::atomic<bool> _collectionEnabled = false;
    mutable std::mutex _mutex;
    std::vector<std::function<void(bool)>> _dependencyChecks;
};

} // namespace engine
