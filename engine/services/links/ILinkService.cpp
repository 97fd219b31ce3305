/*
 * Gives callers the link service last set, or else a desktop one.
 */
#include "engine/services/links/ILinkService.h"

#include "engine/services/links/DesktopLinkService.h"

namespace engine {

namespace {

ILinkService* sCurrent = nullptr;

} // namespace

ILinkService& ILinkService::Current() {
    // One instance for the whole run, so its opening permission survives a swap.
    static DesktopLinkService standIn;
    return sCurrent ? *sCurrent : standIn;
}

void ILinkService::SetCurrent(ILinkService* service) { sCurrent = service; }

} // namespace engine
