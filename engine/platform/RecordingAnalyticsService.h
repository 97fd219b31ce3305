/*
 * Holds events in memory, along with the last collection flag it was given, so a test can read
 * both back.
 */
#pragma once
// A test fake of the analytics service: installs itself while it lives and keeps every call.
#include "engine/platform/IAnalyticsService.h"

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
    // Keeps just the last value: switching on and off again leaves no trace, and events already
    // kept stay.
    void SetCollectionEnabled(bool enabled) override { _collectionEnabled = enabled; }

    // The live list, not a snapshot: Clear, or a later change to it, invalidates references taken
    // from it.
    const std::vector<Event>& Events() const { return _events; }
    std::vector<std::string> Names() const;
    int Count(std::string_view name) const;
    bool CollectionEnabled() const { return _collectionEnabled; }
    // Leaves the collection flag as it was last set.
    void Clear() { _events.clear(); }

private:
    std::vector<Event> _events;
    bool _collectionEnabled = false;
};

} // namespace engine
