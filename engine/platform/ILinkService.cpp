/*
 * Keeps the link service in use, with a DesktopLinkService as the default, and tracks whether a
 * player's tap is being handled.
 */
#include "engine/platform/ILinkService.h"

#include "engine/platform/DesktopLinkService.h"

namespace engine {

namespace {

ILinkService* sCurrent = nullptr;
// A count, not a flag, so nested scopes keep InUserTap true until the outermost one ends.
int sTaps = 0;

} // namespace

ILinkService& ILinkService::Current() {
    static DesktopLinkService standIn;
    return sCurrent ? *sCurrent : standIn;
}

void ILinkService::SetCurrent(ILinkService* service) { sCurrent = service; }

ILinkService::UserTapScope::UserTapScope() { ++sTaps; }
ILinkService::UserTapScope::~UserTapScope() { --sTaps; }
bool ILinkService::InUserTap() { return sTaps > 0; }

} // namespace engine
