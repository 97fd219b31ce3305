/*
 * Load stores a copy of the request with both callbacks and returns at once; nothing runs until
 * Succeed or Fail is called with that request's index. Entries stay in the list after an answer,
 * so indexes never shift.
 */
#include "engine/services/ads/RecordingPreBidService.h"

namespace engine {

RecordingPreBidService::RecordingPreBidService() { SetCurrent(this); }

RecordingPreBidService::~RecordingPreBidService() {
    // A service installed after this one stays in place.
    if (&Current() == this) SetCurrent(nullptr);
}

void RecordingPreBidService::Initialize(const std::string& id) { appId = id; }

void RecordingPreBidService::Load(Request& request, Success onSuccess, Failure onFailure) {
    // Ids count from 1 and indexes from 0: the first request gets id 1 at index 0. The id is
    // written before the copy, so the caller's request and the stored one agree.
    request.id = static_cast<int>(_requests.size()) + 1;
    _requests.push_back({request, std::move(onSuccess), std::move(onFailure)});
}

void RecordingPreBidService::DestroyFetchManager(const Request& request) {
    destroyedFetchManagers.push_back(request.id);
}

bool RecordingPreBidService::Succeed(size_t index, const Json& content) {
    if (index >= _requests.size() || !_requests[index].onSuccess) return false;
    _requests[index].onSuccess(content);
    return true;
}

bool RecordingPreBidService::Fail(size_t index, const Json& error) {
    if (index >= _requests.size() || !_requests[index].onFailure) return false;
    _requests[index].onFailure(error);
    return true;
}

} // namespace engine
