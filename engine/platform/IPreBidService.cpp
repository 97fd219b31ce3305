/*
 * Holds a non-owning pointer to the service in use and falls back to a DesktopPreBidService built
 * on first need.
 */
#include "engine/platform/IPreBidService.h"

#include "engine/platform/DesktopPreBidService.h"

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
