/*
 * Keeps a non-owning pointer to the pre-bid service in use; while it is null, Current returns a
 * desktop instance.
 */
#include "engine/services/ads/IPreBidService.h"

#include "engine/services/ads/DesktopPreBidService.h"

namespace engine {

namespace {

IPreBidService* sCurrent = nullptr;

} // namespace

IPreBidService& IPreBidService::Current() {
    static DesktopPreBidService standIn;
    return sCurrent ? *sCurrent : standIn;
}

void IPreBidService::SetCurrent(IPreBidService* service) { sCurrent = service; }

} // namespace engine
