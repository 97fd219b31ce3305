/*
 * Callbacks queue under the mutex until Answer gives them all the same answer, in order of
 * arrival. RequestCount covers every request made, so answering does not lower it.
 */
#include "engine/services/advertisingid/RecordingAdvertisingIdService.h"

namespace engine {

RecordingAdvertisingIdService::RecordingAdvertisingIdService() { SetCurrent(this); }

RecordingAdvertisingIdService::~RecordingAdvertisingIdService() {
    if (IsCurrent(this)) SetCurrent(nullptr);
}

void RecordingAdvertisingIdService::RequestAdvertisingId(Callback callback) {
    std::lock_guard lock(_mutex);
    ++_requests;
    _waiting.push_back(std::move(callback));
}

int RecordingAdvertisingIdService::RequestCount() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

void RecordingAdvertisingIdService::Answer(const AdvertisingIdAnswer& answer) {
    std::vector<Callback> waiting;
    {
        std::lock_guard lock(_mutex);
        // Taking the list out lets the callbacks run without the lock. One that requests again
        // would otherwise block on the mutex; its new request waits for the next Answer.
        waiting.swap(_waiting);
    }
    for (auto& callback : waiting)
        if (callback) callback(answer);
}

} // namespace engine
