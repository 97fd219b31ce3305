/*
 * Answers each bid request with success, through a bid built from its slot and size; the failure
 * callback is never used.
 */
#include "engine/services/ads/DesktopPreBidService.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

// The application id is a service key: it is not logged.
void DesktopPreBidService::Initialize(const std::string&) { Log::Debug("[PreBid] desktop stand-in started"); }

void DesktopPreBidService::SetUseGeoLocation(bool) {}

void DesktopPreBidService::Load(Request& request, Success onSuccess, Failure) {
    request.id = ++_nextId;
    Json bid = {
        {"bid", "desktop"}, {"slot", request.slotId}, {"width", request.width}, {"height", request.height}};
    // The bid is captured by value because the posted answer can outlive the caller's request.
    MainThreadQueue::Post([onSuccess = std::move(onSuccess), bid = std::move(bid)] {
        if (onSuccess) onSuccess(bid);
    });
}

void DesktopPreBidService::DestroyFetchManager(const Request&) {}

} // namespace engine
