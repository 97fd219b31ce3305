/*
 * Most calls are counted or stored as they arrive, while deep-link questions queue under the mutex
 * until AnswerDeeplink takes the whole queue.
 */
#include "engine/services/attribution/RecordingAttributionService.h"

namespace engine {

RecordingAttributionService::RecordingAttributionService() { SetCurrent(this); }

RecordingAttributionService::~RecordingAttributionService() {
    if (&Current() == this) SetCurrent(nullptr);
}

void RecordingAttributionService::Start(std::string_view apiKey) {
    ++_starts;
    // A repeated Start replaces the key, and the count shows that it happened.
    _apiKey = apiKey;
}

void RecordingAttributionService::GetDeferredDeeplink(DeeplinkCallback callback) {
    std::lock_guard lock(_mutex);
    _deeplinks.push_back(std::move(callback));
}

void RecordingAttributionService::AnswerDeeplink(const DeeplinkAnswer& answer) {
    std::vector<DeeplinkCallback> pending;
    {
        std::lock_guard lock(_mutex);
        // Taken out before any callback runs, so a question asked from inside a callback waits for
        // the next answer.
        pending.swap(_deeplinks);
    }
    for (auto& callback : pending)
        if (callback) callback(answer);
}

size_t RecordingAttributionService::PendingDeeplinks() const {
    std::lock_guard lock(_mutex);
    return _deeplinks.size();
}

} // namespace engine
